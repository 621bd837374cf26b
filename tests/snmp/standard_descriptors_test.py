#!/usr/bin/env python3
"""Holds travix-dump's table of standard descriptors (dump/standard_descriptors.def) to the real
module texts: every row's descriptor is defined, at the start of a line, by the module the row
names. The texts are looked for as net-snmp installs them (/usr/share/snmp/mibs/MODULE.txt) and as
npm's net-snmp carries them (lib/mibs/MODULE.mib of --node-modules); without either the test
exits 77 (skipped).

Usage: standard_descriptors_test.py --table standard_descriptors.def [--node-modules DIR]
"""

import argparse
import os
import re
import sys

SKIPPED = 77
ROW = re.compile(r'^STANDARD_DESCRIPTOR\("([^"]+)", "([^"]+)"\)', re.MULTILINE)
DEFINES = r"^{name}\s+(OBJECT-TYPE|OBJECT IDENTIFIER|OBJECT-IDENTITY|MODULE-IDENTITY)\b"


def module_text(module, folders):
    for folder, suffix in folders:
        path = os.path.join(folder, module + suffix)
        if os.path.isfile(path):
            with open(path, encoding="latin-1") as handle:
                return path, handle.read()
    return None, None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--table", required=True)
    parser.add_argument("--node-modules", default="")
    args = parser.parse_args()
    with open(args.table, encoding="utf-8") as handle:
        rows = ROW.findall(handle.read())
    if not rows:
        print(f"FAIL: no rows in {args.table}")
        return 1
    folders = [("/usr/share/snmp/mibs", ".txt")]
    if args.node_modules:
        folders.append((os.path.join(args.node_modules, "net-snmp", "lib", "mibs"), ".mib"))
    failures = []
    missing = set()
    held = 0
    for name, module in rows:
        path, text = module_text(module, folders)
        if text is None:
            missing.add(module)
            continue
        held += 1
        if not re.search(DEFINES.format(name=re.escape(name)), text, re.MULTILINE):
            failures.append(f"{name}: {path} does not define it")
    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        return 1
    if missing:
        print(f"SKIPPED: no text of {', '.join(sorted(missing))} in "
              f"{' or '.join(folder for folder, _ in folders)}")
        return SKIPPED
    print(f"{held} descriptors, each defined by the module its row names")
    return 0


if __name__ == "__main__":
    sys.exit(main())
