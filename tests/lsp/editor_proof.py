#!/usr/bin/env python3
"""Real editors against travix-lsp: each definition file is opened in the editor, headless, which
must show exactly travix-check's findings (--format json) at their lines and columns, hover a
record and get the OID travix-dump gives it, and, where a quick fix is offered, apply it and leave
a file travix-check passes. Files whose one finding has a certain fix must be offered one. Where
an annotations file is beside the definition file (router.toml for router.def) and the editor's
script takes it (Neovim's), the editor opens it too and must show travix-check --annotations'
findings in it at their places, the hover the record's description, and go to definition from the
record to its table.

editor_proof.py EDITOR SCRIPT SERVER CHECK DUMP WORK FILE...   (EDITOR: neovim or emacs)
"""
import json
import os
import re
import subprocess
import sys
import tomllib

# Checks whose fix the server offers when it is certain; a file with one such finding and no
# other must get it.
FIXABLE = {"run-stopped", "upper-case-start", "hyphen-name", "number-text"}


def editor_command(editor, script):
    if editor == "neovim":
        return ["nvim", "--headless", "--clean", "-u", script]
    return ["emacs", "--batch", "-Q", "-l", script]


def last_record_line(path):
    """The last line that reads as an object record, else the last with '=' (1-based)."""
    with open(path, "rb") as handle:
        lines = handle.read().split(b"\n")
    for pattern in (rb"^\S+ = [a-z], ", rb"="):
        for number in range(len(lines), 0, -1):
            if re.search(pattern, lines[number - 1]):
                return number
    return 1


def run_check(check, path, annotations=None):
    options = ["--annotations", annotations] if annotations else []
    result = subprocess.run([check, "--format", "json", *options, path], capture_output=True,
                            timeout=60)
    return result.returncode, json.loads(result.stdout)


def annotations_beside(editor, path):
    """The annotations file beside the definition file, where the editor's proof opens it."""
    candidate = os.path.splitext(path)[0] + ".toml"
    return os.path.abspath(candidate) if editor == "neovim" and os.path.exists(candidate) else None


def prove_annotations(name, report, check, path, annotations, hover_line):
    problems = []
    _, findings = run_check(check, path, annotations)
    expected = [(f["line"], f["column"], f["check"], f["message"],
                 1 if f["severity"] == "error" else 2)
                for f in findings if f["file"] == annotations]
    shown = [(d["line"], d["column"], d["code"], d["message"], d["severity"])
             for d in report.get("annotation_diagnostics") or []]
    if sorted(shown) != sorted(expected):
        problems.append(f"{name}: in its annotations file the editor shows\n  {shown}\n"
                        f"where travix-check --annotations finds\n  {expected}")
    with open(path, "rb") as handle:
        record = handle.read().split(b"\n")[hover_line - 1].decode(errors="replace")
    record_path = record.split("=")[0].strip()
    with open(annotations, "rb") as handle:
        table = tomllib.load(handle).get("objects", {}).get(record_path)
    if table is None:
        return problems
    description = table.get("description", "")
    if description not in (report.get("hover") or ""):
        problems.append(f"{name}: hover on line {hover_line} lacks {description!r}: "
                        f"{report.get('hover')!r}")
    with open(annotations, encoding="utf-8") as handle:
        header = f'[objects."{record_path}"]'
        table_line = next(number for number, line in enumerate(handle, 1)
                          if line.strip() == header)
    if report.get("definition") != {"path": annotations, "line": table_line}:
        problems.append(f"{name}: definition from line {hover_line} gives "
                        f"{report.get('definition')}, not {annotations}:{table_line}")
    return problems


def identifiers(dump, path):
    """descriptor -> OID, from travix-dump's list; empty when it refuses the file."""
    result = subprocess.run([dump, "-f", "identifiers", path], capture_output=True, timeout=60)
    if result.returncode != 0:
        return {}
    found = {}
    for line in result.stdout.decode().splitlines():
        words = line.split()
        if len(words) == 4 and not line.startswith("#"):
            found[words[1]] = words[3]
    return found


def prove(editor, script, server, check, dump, work, path):
    problems = []
    name = os.path.basename(path)
    out = os.path.join(work, name + ".json")
    fixed = os.path.join(work, name + ".fixed")
    for stale in (out, fixed):
        if os.path.exists(stale):
            os.remove(stale)
    hover_line = last_record_line(path)
    environment = dict(os.environ, TRAVIX_LSP=server, PROOF_FILE=os.path.abspath(path),
                       PROOF_HOVER_LINE=str(hover_line), PROOF_OUT=out, PROOF_FIXED=fixed)
    annotations = annotations_beside(editor, path)
    if annotations:
        environment["PROOF_ANNOTATIONS"] = annotations
    run = subprocess.run(editor_command(editor, script), env=environment, capture_output=True,
                         timeout=120, cwd=work)
    if not os.path.exists(out):
        return [f"{name}: the editor wrote no report (status {run.returncode}): "
                f"{run.stderr.decode(errors='replace')[-2000:]}"]
    with open(out, encoding="utf-8") as handle:
        report = json.load(handle)
    if "error" in report:
        problems.append(f"{name}: {report['error']}")

    _, findings = run_check(check, path)
    expected = [(f["line"], f["column"], f["check"], f["message"],
                 1 if f["severity"] == "error" else 2) for f in findings]
    shown = [(d["line"], d["column"], d["code"], d["message"], d["severity"])
             for d in report["diagnostics"] if d["severity"] in (1, 2)]
    if sorted(shown) != sorted(expected):
        problems.append(f"{name}: the editor shows\n  {shown}\nwhere travix-check finds\n  {expected}")

    hover = report.get("hover") or ""
    oid = re.search(r"OID `(1\.3\.6\.1\.4\.1(?:\.-?\d+)*)`", hover)
    descriptor = re.search(r"strict module: `(\w+)`", hover)
    known = identifiers(dump, path)
    # Without four header records nothing is placed, and there is no OID to show.
    header_complete = not any(f["line"] <= 5 and f["check"] in ("scan-error", "header-incomplete")
                              for f in findings)
    if not oid and header_complete:
        problems.append(f"{name}: hover on line {hover_line} shows no OID: {hover!r}")
    elif known and (not descriptor or known.get(descriptor.group(1)) != oid.group(1)):
        problems.append(f"{name}: hover on line {hover_line} says {hover!r}; travix-dump: {known}")

    if annotations:
        problems.extend(prove_annotations(name, report, check, path, annotations, hover_line))

    fixable = len(expected) == 1 and expected[0][2] in FIXABLE
    if report.get("fixed"):
        # The fix takes a finding away and adds none; where it was the only one, the file is clean.
        status, left = run_check(check, fixed)
        before = sorted(f["check"] for f in findings)
        after = sorted(f["check"] for f in left)
        remaining = list(before)
        for finding_check in after:
            if finding_check in remaining:
                remaining.remove(finding_check)
            else:
                remaining = None
                break
        if remaining is None or not remaining or (fixable and (status != 0 or left)):
            problems.append(f"{name}: after '{report['fixed']}' travix-check finds {left}")
        after_fix = [d for d in report.get("after_fix") or [] if d["severity"] in (1, 2)]
        if len(after_fix) != len(left):
            problems.append(f"{name}: after the fix the editor shows {report['after_fix']}")
    elif fixable:
        problems.append(f"{name}: no quick fix was offered for {expected[0][2]}")
    return problems


def main():
    editor = sys.argv[1]
    script, server, check, dump, work = (os.path.abspath(arg) for arg in sys.argv[2:7])
    os.makedirs(work, exist_ok=True)
    problems = []
    for path in sys.argv[7:]:
        found = prove(editor, script, server, check, dump, work, path)
        print(f"{os.path.basename(path)}: {'ok' if not found else 'FAILED'}", flush=True)
        problems.extend(found)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
