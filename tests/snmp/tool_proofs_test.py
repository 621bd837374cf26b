#!/usr/bin/env python3
"""What real SNMP tools make of travix's MIB files, asserted one definition file at a time.

Each file in proofs/ holds one fault a definition file can have, named by the check of
travix-check that finds it (`<check>[-<variant>].def'). The table in tool_findings.py says, for
every file and every tool, what the tool does with the MIB travix writes from it. The test
converts each file with the built travix, loads the MIB into one tool and checks that row. It
also loads every file in the examples folders and checks that the tool resolves every name to
the OID placement gives it.

With --check, it runs travix-check instead: it must name each proof's check (exit 1 for an
error, 0 for a warning alone) and pass every example with exit 0.

Exits 77 (reported as skipped by CTest) when the tool is not installed.
"""

import argparse
import os
import re
import subprocess
import sys

import snmp_tools
from mib_loads_test import derive_tree
from tool_findings import (ALSO_FOUND, AS_PLACED, PROOFS, WARNING_PROOFS, WARNINGS, Says,
                           check_of)

SKIPPED = 77


def definition_files(folder):
    return sorted(os.path.join(root, name) for root, _, files in os.walk(folder)
                  for name in files if name.endswith(".def"))


def convert(travix, definition, work):
    folder = os.path.join(work, os.path.splitext(os.path.basename(definition))[0])
    os.makedirs(folder, exist_ok=True)
    mib_path = os.path.join(folder, "out.mib")
    if os.path.exists(mib_path):
        os.remove(mib_path)
    subprocess.run([os.path.abspath(travix), os.path.abspath(definition), "out.mib"],
                   cwd=folder, capture_output=True, check=True, timeout=600)
    return mib_path


def names_to_ask(mib_path, expectations):
    asked = snmp_tools.mib_names(mib_path)
    asked += [e.name for e in expectations if hasattr(e, "name") and e.name not in asked]
    return [name for name in asked if name]


def prove_with_tool(tool, options, proofs, examples):
    failures = 0
    rows = [(path, PROOFS[os.path.basename(path)[:-4]][tool.name]) for path in proofs]
    rows += [(path, [AS_PLACED]) for path in examples]
    for path, expectations in rows:
        label = os.path.relpath(path, options.root)
        mib_path = convert(options.travix, path, options.work)
        loaded = tool.load(mib_path, names_to_ask(mib_path, expectations))
        tree = derive_tree(path)
        problems = [p for e in expectations for p in e.problems(loaded, tree)]
        print(f"{label}: {'FAIL' if problems else 'ok'}")
        # The messages the row is about, or else the first the tool printed.
        patterns = [e.pattern for e in expectations if isinstance(e, Says)]
        lines = loaded.messages.strip().splitlines()
        for line in [l for l in lines if any(re.search(p, l) for p in patterns)] or lines[:1]:
            print(f"  {tool.name} says: {line[:200]}")
        for name in dict.fromkeys(e.name for e in expectations if hasattr(e, "name")):
            print(f"  {tool.name} resolves {name} to {loaded.resolved.get(name) or 'nothing'}"
                  f"{'' if name in loaded.typed else ' (no known syntax)'}")
        for problem in problems:
            print(f"  FAIL: {problem}")
        failures += bool(problems)
    return failures, len(rows)


def prove_with_checker(checker, options, proofs, examples):
    failures = 0
    finding = re.compile(r"^(.+):(\d+):(\d+): (error|warning|note): (.*?)(?: \[([a-z0-9-]+)\])?$")
    for path in proofs + examples:
        label = os.path.relpath(path, options.root)
        done = subprocess.run([checker, path], capture_output=True, text=True, timeout=600)
        # Findings may go to either stream, as compilers send theirs to standard error.
        lines = (done.stdout + done.stderr).splitlines()
        # After a finding come the source line and a caret under the column, when the line is
        # at hand: lines of their own, which editors and logs pass over.
        caret = re.compile(r"^[ \t]*\^$")
        source = {i - 1 for i, line in enumerate(lines) if caret.match(line)}
        problems = [f"not in the form FILE:LINE:COLUMN: severity: message [check]: {line}"
                    for i, line in enumerate(lines)
                    if not finding.match(line) and not caret.match(line) and i not in source]
        found = [finding.match(line).groups() for line in lines if finding.match(line)]
        named = {(severity, check) for _, _, _, severity, _, check in found if severity != "note"}
        if path in proofs:
            proof = os.path.basename(path)[:-4]
            check = check_of(proof)
            severity = "warning" if check in WARNINGS or proof in WARNING_PROOFS else "error"
            status = 0 if severity == "warning" else 1
            if (severity, check) not in named or named - ALSO_FOUND.get(proof, set()) != {
                    (severity, check)}:
                problems.append(f"expected only {severity}s [{check}], got {sorted(named)}")
        else:
            status = 0
            if named - {(s, c) for s, c in named if s == "warning"}:
                problems.append(f"expected no error, got {sorted(named)}")
        if done.returncode != status:
            problems.append(f"expected exit status {status}, got {done.returncode}")
        print(f"{label}: {'FAIL' if problems else 'ok'} (exit {done.returncode}, "
              f"{len(found)} findings)")
        for line in lines:
            print(f"  {line}")
        for problem in problems:
            print(f"  FAIL: {problem}")
        failures += bool(problems)
    return failures, len(proofs) + len(examples)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", choices=("net-snmp", "libsmi", "pysmi", "npm"),
                        help="the SNMP tool to load the MIB files into")
    parser.add_argument("--check", help="a built travix-check to run over the files instead")
    parser.add_argument("--travix", required=True, help="the travix binary")
    parser.add_argument("--mib-dirs", required=True,
                        help="the folder of RFC1155-SMI and the SNMPv2 modules")
    parser.add_argument("--node-modules", help="a node_modules folder holding net-snmp")
    parser.add_argument("--work", required=True, help="a folder for the MIB files")
    parser.add_argument("--proofs", required=True, help="the folder of proof definition files")
    parser.add_argument("examples", nargs="*", help="folders of clean definition files")
    options = parser.parse_args()
    if bool(options.tool) == bool(options.check):
        parser.error("give either --tool or --check")
    options.root = os.path.commonpath([options.proofs] + options.examples)

    proofs = definition_files(options.proofs)
    unlisted = [p for p in proofs if os.path.basename(p)[:-4] not in PROOFS]
    unfound = sorted(set(PROOFS) - {os.path.basename(p)[:-4] for p in proofs})
    unnamed = [p for p in proofs if check_of(os.path.basename(p)[:-4]) is None]
    if unlisted or unfound or unnamed:
        print(f"proof files without a row: {unlisted}; rows without a file: {unfound}; "
              f"files named for no check: {unnamed}")
        return 1
    examples = [path for folder in options.examples for path in definition_files(folder)]
    os.makedirs(options.work, exist_ok=True)

    if options.check:
        failures, total = prove_with_checker(options.check, options, proofs, examples)
    else:
        tools = {"net-snmp": lambda: snmp_tools.NetSnmp(options.mib_dirs, options.work),
                 "libsmi": lambda: snmp_tools.Libsmi(options.mib_dirs, options.work),
                 "pysmi": lambda: snmp_tools.Pysmi(options.mib_dirs, options.work),
                 "npm": lambda: snmp_tools.NpmNetSnmp(options.node_modules)}
        tool = tools[options.tool]()
        if not tool.available():
            print(f"{tool.name} not found (install {tool.package}): skipped")
            return SKIPPED
        print(f"{tool.name}: {tool.version()}")
        failures, total = prove_with_tool(tool, options, proofs, examples)
    print(f"{total - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
