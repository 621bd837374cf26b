#!/usr/bin/env python3
"""travix-check's JSON and SARIF hold every finding of every file, and stay valid JSON whatever
bytes a file's name holds.

Runs the checker over the proof files, files named in UTF-8 and a file whose name holds bytes that
are not UTF-8, in both formats, parses the output, and checks that it holds the same findings as the text form
(which shows at most --max-findings a file), and that the SARIF log has the shape SARIF 2.1.0
gives it: one run, the driver's rules (one a check, each with a level), results that name their
rule by id and index, with a location each and the notes as related locations. (CI validates the
SARIF with Microsoft's SARIF multitool as well.)

Usage: check_formats_test.py CHECK PROOFS_DIR WORK_DIR
"""

import json
import os
import re
import shutil
import subprocess
import sys
import urllib.parse


def run(command, cwd):
    done = subprocess.run(command, cwd=cwd, capture_output=True, timeout=600)
    return done.returncode, done.stdout


def utf8_name(path):
    """Whether JSON and SARIF give the name back exactly: it is UTF-8, with no '\\' (which a URI
    turns into '/')."""
    try:
        path.decode("utf-8")
    except UnicodeDecodeError:
        return False
    return b"\\" not in path


def main():
    check, proofs, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    names = []
    for name in sorted(os.listdir(proofs)):
        shutil.copy(os.path.join(proofs, name), work)
        names.append(name)
    # Names in UTF-8, with characters of two, three and four bytes: JSON and SARIF name the file
    # as given, not its bytes read one by one as characters.
    for utf8 in ("défs.def", "ορισμοί-日本.def", "😀.def"):
        shutil.copy(os.path.join(proofs, "duplicate-name-header.def"), os.path.join(work, utf8))
        names.append(utf8)
    # A name of bytes that are not UTF-8, where the file system allows one.
    odd = b"odd-\xff\xfe-\"quote\\.def"
    try:
        shutil.copy(os.path.join(proofs, "duplicate-name-header.def"),
                    os.path.join(os.fsencode(work), odd))
        names.append(os.fsdecode(odd))
    except OSError:
        pass
    arguments = [os.fsencode(name) for name in names]
    failures = []

    status, text = run([check, "--max-findings=0"] + arguments, work)
    finding = re.compile(rb"^(.+):(\d+):(\d+): (error|warning): .* \[([a-z0-9-]+)\]\r?$")
    expected = [m.groups() for m in map(finding.match, text.splitlines()) if m]

    status_json, out = run([check, "--format=json"] + arguments, work)
    try:
        findings = json.loads(out)
    except ValueError as error:
        findings = []
        failures.append(f"JSON does not parse: {error}")
    got = [(os.fsencode(f["file"]) if "\ufffd" not in f["file"] else None, f["line"],
            f["column"], f["severity"], f["check"]) for f in findings]
    if len(got) != len(expected):
        failures.append(f"JSON holds {len(got)} findings, the text {len(expected)}")
    for (path, line, column, severity, name), g in zip(expected, got):
        if (int(line), int(column), severity.decode(), name.decode()) != g[1:]:
            failures.append(f"JSON finding {g} against text {path, line, column, severity, name}")
        if utf8_name(path) and g[0] != path:
            failures.append(f"JSON names the file {g[0]!r}, the text {path!r}")
    if status_json != status:
        failures.append(f"JSON exit status {status_json}, text {status}")

    status_sarif, out = run([check, "--format=sarif"] + arguments, work)
    try:
        log = json.loads(out)
        runs = log["runs"]
        rules = runs[0]["tool"]["driver"]["rules"]
        results = runs[0]["results"]
        if log["version"] != "2.1.0" or len(runs) != 1:
            failures.append("SARIF: not one run of version 2.1.0")
        ids = [rule["id"] for rule in rules]
        if len(set(ids)) != len(ids) or any(rule["defaultConfiguration"]["level"] not in
                                            ("error", "warning") for rule in rules):
            failures.append(f"SARIF rules: {ids}")
        for result in results:
            if ids[result["ruleIndex"]] != result["ruleId"] or not result["locations"]:
                failures.append(f"SARIF result: {result}")
            # The message by id, from the rule's messageStrings, gives the message's text.
            message = result["message"]
            strings = rules[result["ruleIndex"]]["messageStrings"]
            if message["id"] not in strings:
                failures.append(f"SARIF message id {message['id']} not in {result['ruleId']}")
            else:
                template = strings[message["id"]]["text"].replace("{{", "\0").replace("}}", "\1")
                filled = re.sub(r"\{(\d+)\}", lambda m: message["arguments"][int(m.group(1))],
                                template).replace("\0", "{").replace("\1", "}")
                if filled != message["text"]:
                    failures.append(f"SARIF message {message['id']}: {filled!r} against "
                                    f"{message['text']!r}")
        if len(results) != len(expected):
            failures.append(f"SARIF holds {len(results)} results, the text {len(expected)}")
        for (path, *_), result in zip(expected, results):
            uri = result["locations"][0]["physicalLocation"]["artifactLocation"]["uri"]
            if utf8_name(path) and urllib.parse.unquote_to_bytes(uri) != path:
                failures.append(f"SARIF names the file {uri!r}, the text {path!r}")
        notes = sum(len(result["relatedLocations"]) for result in results)
        if notes != len(re.findall(rb": note: ", text)) - len(re.findall(rb"nothing is lost",
                                                                          text)):
            failures.append(f"SARIF holds {notes} notes")
    except (ValueError, KeyError, IndexError, TypeError) as error:
        failures.append(f"SARIF does not parse or lacks a part: {error!r}")
    if status_sarif != status:
        failures.append(f"SARIF exit status {status_sarif}, text {status}")

    for failure in failures:
        print("FAIL: " + failure)
    print(f"{len(expected)} findings in {len(names)} files; {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
