#!/usr/bin/env python3
"""What real SNMP tools make of travix's MIB files, asserted one definition file at a time.

Each file in proofs/ holds one fault a definition file can have, named by the check of
travix-check that finds it (`<check>[-<variant>].def'). The table below says, for every file and
every tool, what the tool does with the MIB travix writes from it: the message it prints, the
module it refuses, the name it resolves to another OID, the object it drops or holds without a
type, or that it loads everything as placed. The test converts each file with the built travix,
loads the MIB into one tool and checks that row. It also loads every file in the examples
folders and checks that the tool resolves every name to the OID placement gives it.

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

SKIPPED = 77
ENTERPRISES = "1.3.6.1.4.1"
BUILD = ENTERPRISES + ".555.5.2.7"  # the build node of every proof's header but two


def oid(text):
    """An expected OID, written short: `B.' stands for the build node, `E.' for enterprises."""
    return re.sub(r"^B(?=\.|$)", BUILD, re.sub(r"^E(?=\.|$)", ENTERPRISES, text))


class Says:
    """The tool prints a message matching the pattern."""

    def __init__(self, pattern):
        self.pattern = pattern

    def problems(self, loaded, tree):
        if re.search(self.pattern, loaded.messages):
            return []
        return [f"expected a message matching /{self.pattern}/, got: "
                f"{loaded.messages.strip()[:300] or 'nothing'}"]


class Silent:
    """The tool prints nothing at all: it gives no sign of what went wrong."""

    def problems(self, loaded, tree):
        return [] if not loaded.messages.strip() else [f"expected no message, got: "
                                                       f"{loaded.messages.strip()[:300]}"]


class Refused:
    """The tool takes nothing of the module: no name of it resolves."""

    def problems(self, loaded, tree):
        return [] if loaded.refused else [f"expected the module refused, yet it resolves "
                                          f"{sorted(loaded.resolved)[:5]}..."]


class Resolves:
    """The tool resolves the name to this OID (for a fault: not the OID placement gave it)."""

    def __init__(self, name, expected):
        self.name, self.expected = name, oid(expected)

    def problems(self, loaded, tree):
        got = loaded.resolved.get(self.name)
        if got == self.expected:
            return []
        return [f"expected {self.name} resolved to {self.expected}, got {got or 'nothing'}"]


class Missing:
    """The name does not resolve: the tool dropped it, or it never reached the MIB."""

    def __init__(self, name):
        self.name = name

    def problems(self, loaded, tree):
        got = loaded.resolved.get(self.name)
        return [] if got is None else [f"expected {self.name} missing, it resolves to {got}"]


class Untyped:
    """The name resolves, but not to an object with a syntax the tool knows."""

    def __init__(self, name):
        self.name = name

    def problems(self, loaded, tree):
        if self.name not in loaded.resolved:
            return [f"expected {self.name} to resolve (without a type), it does not"]
        return [f"expected {self.name} without a type, it has one"] if (
            self.name in loaded.typed) else []


class AsPlaced:
    """The tool loads the module and resolves every name to the OID placement gave it."""

    def problems(self, loaded, tree):
        found = []
        if loaded.refused:
            return [f"expected the module loaded, it was refused: {loaded.messages.strip()[:300]}"]
        for name, _, _, _, placed in tree.assignments:
            expected = ".".join(str(arc) for arc in placed)
            got = loaded.resolved.get(name)
            if got != expected:
                found.append(f"expected {name} at {expected} as placed, got {got or 'nothing'}")
        return found


AS_PLACED = AsPlaced()

# What each tool does with the MIB of each proof, measured with net-snmp 5.9.3, libsmi 0.4.8,
# pysmi 0.3.2 with pysnmp 4.4.12 and the npm module net-snmp 3.29.2.
PROOFS = {
    "duplicate-name-resumed-subtree": {
        "net-snmp": [Says(r"Warning: a\.1 is both a-z and a-x"), Resolves("a-x", "B.3.1")],
        "libsmi": [Says(r"redefinition of identifier `a'"), Missing("a-z")],
        "pysmi": [Refused(), Says(r"Duplicate symbol found: a at")],
        "npm": [Resolves("a", "B.3"), Resolves("a-x", "B.1.1")],
    },
    "duplicate-name-repeated-record": {
        "net-snmp": [Silent(), Resolves("sys-name", "B.1.1")],
        "libsmi": [Says(r"redefinition of identifier `sys-name'"), Resolves("sys-name", "B.1.1")],
        "pysmi": [Refused(), Says(r"Duplicate symbol found: sys_name")],
        "npm": [Resolves("sys-name", "B.1.3")],
    },
    "duplicate-name-header": {
        "net-snmp": [Silent(), Resolves("sys-name", "E.555.5.1.1")],
        "libsmi": [Says(r"redefinition of identifier `router'"),
                   Resolves("sys-name", "E.555.5.1.1")],
        "pysmi": [Refused(), Says(r"Duplicate symbol found: router")],
        "npm": [Resolves("router", "E.555.5.2.7")],
    },
    "duplicate-name-object-then-node": {
        "net-snmp": [Silent(), Resolves("fan-speed", "B.1.1"), Resolves("fan-speed-max", "B.1.2.1")],
        "libsmi": [Says(r"redefinition of identifier `fan-speed'"),
                   Resolves("fan-speed-max", "B.1.1.1")],
        "pysmi": [Refused(), Says(r"Duplicate symbol found: fan_speed")],
        "npm": [Resolves("fan-speed", "B.1.2"), Untyped("fan-speed")],
    },
    "empty-name": {
        "net-snmp": [Refused(), Says(r"Bad operator")],
        "libsmi": [Says(r"syntax error, unexpected OBJECT"), Resolves("c", "1")],
        "pysmi": [Refused(), Says(r"Bad grammar near token type OBJECT,")],
        "npm": [Refused(), Says(r"TypeError")],
    },
    "hyphen-name-empty-component": {
        "net-snmp": [AS_PLACED],
        "libsmi": [Says(r"identifier `a-' illegally ends in a hyphen"), Missing("a--b")],
        "pysmi": [Refused(), Says(r"Identifier should not end with '-': a-")],
        "npm": [Missing("a--b"), Resolves("sys-name", "B.2.1.1")],
    },
    "hyphen-name-double-underscore": {
        "net-snmp": [AS_PLACED],
        "libsmi": [Says(r"identifier `g-' illegally ends in a hyphen"), Missing("g--h")],
        "pysmi": [AS_PLACED],
        "npm": [Missing("g--h"), Resolves("sys-name", "B.2"), Resolves("fan-count", "B.3.1")],
    },
    "hyphen-name-underscore-beside-dot": {
        "net-snmp": [AS_PLACED],
        "libsmi": [Says(r"identifier `k-' illegally ends in a hyphen"), Missing("k--m")],
        "pysmi": [AS_PLACED],
        "npm": [Missing("k--m"), Resolves("sys-name", "B.2.1")],
    },
    "hyphen-name-trailing-dot": {
        "net-snmp": [AS_PLACED],
        "libsmi": [AS_PLACED, Says(r"identifier `d-' illegally ends in a hyphen")],
        "pysmi": [Refused(), Says(r"Identifier should not end with '-': d-")],
        "npm": [AS_PLACED],
    },
    "hyphen-name-trailing-underscore": {
        "net-snmp": [AS_PLACED],
        "libsmi": [AS_PLACED, Says(r"identifier `fan-' illegally ends in a hyphen")],
        "pysmi": [Refused(), Says(r"Identifier should not end with '-': fan-")],
        "npm": [AS_PLACED],
    },
    "upper-case-start": {
        "net-snmp": [AS_PLACED],
        "libsmi": [Says(r"`Fan' should start with a lower case letter"), Missing("Fan-count")],
        "pysmi": [Refused(), Says(r"Bad grammar near token type OBJECT_TYPE")],
        "npm": [AS_PLACED],
    },
    "digit-start": {
        "net-snmp": [AS_PLACED],
        "libsmi": [Says(r"syntax error, unexpected NUMBER"), Missing("2g"), Missing("2g-rssi")],
        "pysmi": [Refused(), Says(r"pysnmp: SyntaxError")],
        "npm": [AS_PLACED],
    },
    "invalid-character-header-underscore": {
        "net-snmp": [Refused(), Says(r"Bad operator \(_\)")],
        "libsmi": [AS_PLACED, Says(r"identifier `my_corp' must not contain an underscore")],
        "pysmi": [AS_PLACED],
        "npm": [AS_PLACED],
    },
    "invalid-character-colon": {
        "net-snmp": [Refused(), Says(r"Bad operator \(:\)")],
        "libsmi": [Says(r"syntax error"), Missing("port-eth0:1")],
        "pysmi": [Refused(), Says(r"Bad grammar near token type :")],
        "npm": [AS_PLACED],
    },
    "invalid-character-slash": {
        "net-snmp": [Refused(), Says(r"Bad operator \(/\)")],
        "libsmi": [Says(r"lexically unexpected character"), Missing("sys-name/short")],
        "pysmi": [Refused(), Says(r"Illegal character '/'")],
        "npm": [AS_PLACED],
    },
    "reserved-word": {
        "net-snmp": [Refused(), Says(r"current \(is a reserved word\)")],
        "libsmi": [AS_PLACED],
        "pysmi": [AS_PLACED],
        "npm": [AS_PLACED],
    },
    "reserved-word-from-underscores": {
        "net-snmp": [Refused(), Says(r"read-only \(is a reserved word\)")],
        "libsmi": [AS_PLACED],
        "pysmi": [AS_PLACED],
        "npm": [AS_PLACED],
    },
    "reserved-word-keyword": {
        "net-snmp": [Says(r"OBJECT-TYPE \(is a reserved word\)"), Resolves("sys-name", "B.1.1"),
                     Missing("END"), Missing("fan-count")],
        "libsmi": [Says(r"syntax error, unexpected OBJECT_TYPE, expecting \$end"),
                   Resolves("sys-name", "B.1.1"), Missing("END"), Missing("fan-count")],
        "pysmi": [Refused(), Says(r"Bad grammar near token type OBJECT_TYPE")],
        "npm": [AS_PLACED],
    },
    "negative-arc": {
        "net-snmp": [Resolves("acme", "E.18446744073709551320")],
        "libsmi": [Says(r"syntax error, unexpected NEGATIVENUMBER"), Resolves("acme", "0")],
        "pysmi": [Refused(), Says(r"Bad grammar near token type NEGATIVENUMBER, value -296")],
        "npm": [Resolves("acme", "E.-296")],
    },
    "shadows-header": {
        "net-snmp": [Silent(), Resolves("ver", "B.2")],
        "libsmi": [Says(r"redefinition of identifier `ver'"), Resolves("ver", "E.555.5.2")],
        "pysmi": [Refused(), Says(r"Duplicate symbol found: ver")],
        "npm": [Resolves("ver", "B.2")],
    },
    "run-stopped": {tool: [AS_PLACED, Missing("sys-descr")]
                    for tool in ("net-snmp", "libsmi", "pysmi", "npm")},
    "line-too-long": {tool: [AS_PLACED, Missing("sys-descr")]
                      for tool in ("net-snmp", "libsmi", "pysmi", "npm")},
    "scan-error": {tool: [AS_PLACED, Missing("sys-descr"), Missing("sys-contact")]
                   for tool in ("net-snmp", "libsmi", "pysmi", "npm")},
    "scan-error-header": {
        "net-snmp": [Refused(), Says(r"Failed to parse MIB file")],
        "libsmi": [Refused(), Says(r"syntax error, unexpected END")],
        "pysmi": [Refused(), Says(r"Bad grammar near token type END")],
        "npm": [Refused(), Says(r"no module ZORVEN")],
    },
    "unknown-type": {tool: [AS_PLACED, Missing("sys-descr"), Resolves("sys-contact", "B.1.2")]
                     for tool in ("net-snmp", "libsmi", "pysmi", "npm")},
    "names-open-node": {tool: [AS_PLACED, Untyped("sys")]
                        for tool in ("net-snmp", "libsmi", "pysmi", "npm")},
    "long-name": {
        "net-snmp": [AS_PLACED],
        "libsmi": [AS_PLACED, Says(r"must not be longer that 64 characters")],
        "pysmi": [AS_PLACED],
        "npm": [AS_PLACED],
    },
    "counter64": {
        "net-snmp": [AS_PLACED, Says(r"No known translation for type \(COUNTER64\)"),
                     Untyped("sys-uptime")],
        "libsmi": [AS_PLACED, Says(r"unknown type `COUNTER64'")],
        "pysmi": [AS_PLACED],
        "npm": [AS_PLACED, Untyped("sys-uptime")],
    },
}

# travix-check's names for what it finds; the two warnings are what a strict tool reports while
# every name still resolves.
CHECKS = ("duplicate-name", "empty-name", "hyphen-name", "upper-case-start", "digit-start",
          "invalid-character", "reserved-word", "negative-arc", "shadows-header", "run-stopped",
          "line-too-long", "scan-error", "unknown-type", "names-open-node", "long-name",
          "counter64")
WARNINGS = ("long-name", "counter64")
# Proofs whose fault cannot come alone: an ASN.1 keyword is written in capitals.
ALSO_FOUND = {"reserved-word-keyword": {("error", "upper-case-start")}}


def check_of(proof):
    return max((name for name in CHECKS if proof == name or proof.startswith(name + "-")),
               key=len, default=None)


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
                   cwd=folder, capture_output=True, check=True)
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
        done = subprocess.run([checker, path], capture_output=True, text=True)
        # Findings may go to either stream, as compilers send theirs to standard error.
        lines = (done.stdout + done.stderr).splitlines()
        problems = [f"not in the form FILE:LINE:COLUMN: severity: message [check]: {line}"
                    for line in lines if not finding.match(line)]
        found = [finding.match(line).groups() for line in lines if finding.match(line)]
        named = {(severity, check) for _, _, _, severity, _, check in found if severity != "note"}
        if path in proofs:
            proof = os.path.basename(path)[:-4]
            check = check_of(proof)
            severity = "warning" if check in WARNINGS else "error"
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
