#!/usr/bin/env python3
"""Runs the corpus of hostile inputs (hostile/inputs.txt) through travix-dump and the SNMP tools.

Each row is an input and the verdict travix-dump gives it (the table's head says how to read it).
A refused row must exit 1 with exactly its errors, or 2 with its message, and write nothing. An
accepted row must write every format; every node and object of travix's MIB must be listed at
travix's OID, and then each tool must take the strict module silently at those OIDs:
  libsmi    smilint -l 9 prints nothing (beyond libsmi's notice of a descriptor over 32 characters);
  net-snmp  snmptranslate -Tz loads it without a message;
  pysmi     pysmi's strict parser compiles it and pysnmp loads the code; pysmi writes its JSON
            document too, unless the row warns (pysmi's JSON generator alone may fail there);
  npm       the npm module net-snmp's module store loads it.
pysmi and npm start once for all rows. A tool that is not installed is named and skipped; with no
tool at all the test exits 77 (skipped).
"""

import argparse
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from snmp_tools import python_with, run  # noqa: E402
from strict_module_test import LONG_NAME_NOTICE, travix_oids  # noqa: E402

SKIPPED = 77
HEADER = ["acme = 555", "router = 5", "ver = 2", "bld = 7"]
FIXED_TIME = "1577836800"
FINDING = re.compile(r"^[^:\n]+:(\d+):(\d+): (error|warning): .* \[([a-z0-9-]+)\]$")


class Row:
    def __init__(self, line_number, line):
        fields = [field.strip() for field in line.split("|")]
        if len(fields) != 4:
            sys.exit(f"inputs.txt:{line_number}: four fields separated by '|' expected")
        self.name, verdict, options, text = fields
        self.kind, *self.expected = verdict.split(" ", 1)
        self.expected = self.expected[0] if self.expected else ""
        words = shlex.split(expand(options))
        self.environment = {}
        while words and re.match(r"^[A-Z_]+=", words[0]):
            key, value = words.pop(0).split("=", 1)
            self.environment[key] = value
        self.arguments = words
        lines = [expand(piece.strip()) for piece in text.split(" / ")]
        self.definition = ("\n".join((HEADER if "," in lines[0] else []) + lines) + "\n").encode()


def expand(text):
    return re.sub(r"\{(.)\*(\d+)\}", lambda m: m.group(1) * int(m.group(2)), text)


def read_rows(path):
    rows = []
    with open(path) as handle:
        for number, line in enumerate(handle, 1):
            if line.strip() and not line.startswith("#"):
                rows.append(Row(number, line.rstrip("\n")))
    return rows


class Failures:
    def __init__(self):
        self.count = 0

    def __call__(self, row, message):
        self.count += 1
        print(f"FAIL {row.name}: {message}")


def dump(args, row, path, form):
    env = dict(os.environ, SOURCE_DATE_EPOCH=FIXED_TIME)
    if "MTIME" in row.environment:
        del env["SOURCE_DATE_EPOCH"]
        seconds = int(row.environment["MTIME"])
        os.utime(path, (seconds, seconds))
    env.update({k: v for k, v in row.environment.items() if k != "MTIME"})
    return run([args.dump, "-f", form, *row.arguments, path], env=env)


def findings_of(errors, severity):
    """CHECK@LINE:COLUMN of every finding of that severity, in order."""
    found = []
    for line in errors.splitlines():
        match = FINDING.match(line)
        if match and match.group(3) == severity:
            found.append(f"{match.group(4)}@{match.group(1)}:{match.group(2)}")
    return " ".join(found)


def listed_oids(listing, module):
    """Descriptor -> OID of travix-dump's identifier listing, its own conformance items aside."""
    listed = {}
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[0] == module and fields[2] not in ("group", "compliance"):
            listed[fields[1]] = fields[3]
    return listed


def check_refusal(fail, row, status, output, errors):
    if output:
        fail(row, f"refused, yet {len(output)} bytes written")
    if row.kind == "refused":
        if status != 1 or findings_of(errors, "error") != row.expected:
            fail(row, f"exit {status}, errors {findings_of(errors, 'error')!r}, "
                      f"expected exit 1 and {row.expected!r}:\n{errors}")
    elif status != 2 or not errors.startswith(f"travix-dump: {row.expected}"):
        fail(row, f"exit {status}, expected 2 and 'travix-dump: {row.expected}...':\n{errors}")


def accepted_module(fail, args, row, path, work):
    """Writes every form; the module's file, name and the OIDs its names must have, or None."""
    forms = {}
    for form in ("smiv2", "identifiers", "tree", "json"):
        status, output, errors = dump(args, row, path, form)
        warnings = findings_of(errors, "warning")
        expected = row.expected if row.kind == "warns" else ""
        if status != 0 or not output or warnings != expected or findings_of(errors, "error"):
            fail(row, f"-f {form}: exit {status}, {len(output)} bytes, expected exit 0 with "
                      f"warnings {expected!r}:\n{errors}")
            return None
        forms[form] = output
    module = forms["smiv2"].split(" ", 1)[0]
    status, _, errors = run([args.travix, path, os.path.join(work, "travix.mib")])
    with open(os.path.join(work, "travix.mib"), encoding="latin-1") as handle:
        travix = set(travix_oids(handle.read()).values())
    listed = listed_oids(forms["identifiers"], module)
    missing = travix - set(listed.values())
    if missing:
        fail(row, f"travix's OIDs {sorted(missing)[:5]} are not in travix-dump's listing")
    documented = {key: value.get("oid") for key, value in json.loads(forms["json"]).items()
                  if isinstance(value, dict) and "oid" in value}
    if any(documented.get(name) != oid for name, oid in listed.items()):
        fail(row, "the JSON document's OIDs differ from the identifier listing's")
    mib = os.path.join(work, f"{module}.txt")
    with open(mib, "w") as handle:
        handle.write(forms["smiv2"])
    return mib, module, {name: oid for name, oid in listed.items() if oid in travix}


def compare(fail, row, tool, expected, resolved):
    wrong = [f"{n} at {resolved.get(n)}, not {oid}" for n, oid in expected.items()
             if resolved.get(n) != oid]
    if wrong:
        fail(row, f"{tool} puts {'; '.join(wrong[:4])}")


def prove_libsmi(fail, row, mib, expected, mib_dirs):
    env = dict(os.environ, SMIPATH=mib_dirs)
    _, output, errors = run(["smilint", "-l", "9", mib], env=env)
    for line in (output + errors).splitlines():
        notice = LONG_NAME_NOTICE.match(line)
        if not notice or len(notice.group(1)) <= 32:
            fail(row, f"smilint: {line}")


def prove_net_snmp(fail, row, mib, expected, mib_dirs, work):
    env = {k: v for k, v in os.environ.items() if k not in ("MIBS", "MIBDIRS")}
    env["SNMPCONFPATH"] = os.path.join(work, "snmp-settings")
    env["SNMP_PERSISTENT_DIR"] = os.path.join(work, "snmp-persistent")
    os.makedirs(os.path.join(env["SNMP_PERSISTENT_DIR"], "cert_indexes"), exist_ok=True)
    status, output, errors = run(["snmptranslate", "-M", mib_dirs, "-m", mib, "-Tz"], env=env)
    if status != 0 or errors.strip():
        fail(row, f"snmptranslate: {errors.strip()}")
    resolved = {}
    for line in output.splitlines():
        fields = line.replace('"', "").split()
        if len(fields) == 2:
            resolved.setdefault(fields[0], fields[1])
    compare(fail, row, "net-snmp", expected, resolved)


def batch(command, modules, env=None):
    """One JSON line a module from a program started once for all of them."""
    done = subprocess.run(command, input="".join(f"{mib}\t{module}\n" for mib, module in modules),
                          capture_output=True, text=True, env=env, timeout=600)
    results = [json.loads(line) for line in done.stdout.splitlines()]
    if len(results) != len(modules):
        sys.exit(f"{command[1]} stopped after {len(results)} modules: {done.stderr[-2000:]}")
    return results


def tools_here(args):
    """The tools installed, and a note for each that is not."""
    here, missing = {}, []
    if shutil.which("smilint"):
        here["libsmi"] = True
    else:
        missing.append("libsmi (Debian package smitools)")
    if shutil.which("snmptranslate"):
        here["net-snmp"] = True
    else:
        missing.append("net-snmp (Debian package snmp)")
    python = python_with("pysmi", "pysnmp")
    if python:
        here["pysmi"] = python
    else:
        missing.append("pysmi (Debian packages python3-pysmi python3-pysnmp4)")
    env = dict(os.environ, NODE_PATH=args.node_modules)
    if shutil.which("node") and run(["node", "-e", "require.resolve('net-snmp')"], env=env)[0] == 0:
        here["npm"] = env
    else:
        missing.append(f"npm (nodejs, then npm install --prefix "
                       f"{os.path.dirname(args.node_modules)} net-snmp)")
    return here, missing


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--travix", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--inputs", required=True)
    parser.add_argument("--mib-dirs", help="the SNMPv2 module texts, one folder")
    parser.add_argument("--real-smi", action="store_true",
                        help="the module texts are the npm package's (lib/mibs of --node-modules)")
    parser.add_argument("--node-modules", default="")
    parser.add_argument("--work", required=True)
    parser.add_argument("--row", help="this row alone")
    args = parser.parse_args()

    tools, missing = tools_here(args)
    mib_dirs = args.mib_dirs
    if args.real_smi:
        mib_dirs = os.path.join(args.node_modules, "net-snmp", "lib", "mibs")
        if not os.path.isfile(os.path.join(mib_dirs, "SNMPv2-SMI.mib")):
            print(f"SKIPPED: no SNMPv2 module texts in {mib_dirs} (npm install net-snmp there)")
            return SKIPPED
    for note in missing:
        print(f"SKIPPED tool: {note} is not installed")
    rows = [row for row in read_rows(args.inputs) if args.row in (None, row.name)]
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)

    fail = Failures()
    modules = []  # (row, mib, module, expected OIDs) of every accepted row
    for number, row in enumerate(rows):
        work = os.path.join(args.work, f"{number}-{row.name}")
        os.makedirs(work)
        path = os.path.join(work, "input.def")
        with open(path, "wb") as handle:
            handle.write(row.definition)
        if row.kind in ("refused", "usage"):
            status, output, errors = dump(args, row, path, "smiv2")
            check_refusal(fail, row, status, output, errors)
            continue
        if row.kind not in ("accepted", "warns"):
            sys.exit(f"{row.name}: unknown verdict {row.kind!r}")
        module = accepted_module(fail, args, row, path, work)
        if module is None:
            continue
        mib, name, expected = module
        modules.append((row, mib, name, expected))
        if "libsmi" in tools:
            prove_libsmi(fail, row, mib, expected, mib_dirs)
        if "net-snmp" in tools:
            prove_net_snmp(fail, row, mib, expected, mib_dirs, work)

    pairs = [(mib, name) for _, mib, name, _ in modules]
    if "pysmi" in tools and modules:
        results = batch([tools["pysmi"], os.path.join(HERE, "pysmi_batch.py"), mib_dirs,
                         os.path.join(args.work, "pysmi")], pairs)
        for (row, _, _, expected), loaded in zip(modules, results):
            if loaded["refused"]:
                fail(row, f"pysnmp: {loaded['messages']}")
            else:
                compare(fail, row, "pysnmp", expected, loaded["resolved"])
            if loaded["json"] and row.kind != "warns":
                fail(row, f"pysmi's JSON generator: {loaded['json']}")
    if "npm" in tools and modules:
        results = batch(["node", os.path.join(HERE, "npm_load.js"), "--batch"], pairs,
                        tools["npm"])
        for (row, _, _, expected), loaded in zip(modules, results):
            if loaded["refused"]:
                fail(row, f"npm: {loaded['messages']}")
            else:
                compare(fail, row, "npm", expected, loaded["resolved"])

    print(f"{len(rows)} rows, {len(modules)} modules proved with {', '.join(tools) or 'no tool'}; "
          f"{fail.count} failures")
    if fail.count:
        return 1
    return SKIPPED if not tools else 0


if __name__ == "__main__":
    sys.exit(main())
