#!/usr/bin/env python3
"""What libsmi, net-snmp and pysmi make of each fault travix-check finds in an annotations file.

travix-dump refuses to write a module from an annotations file with an error, so each fault is
measured on the module it would give: the strict module travix-dump writes from DEFINITION and
CLEAN below, with the faulty clause put in its place. For each row of FAULTS:
  travix     travix-check --annotations reports the row's check for the faulty file (exit 1),
             and travix-dump refuses the file (exit 1, no output);
  libsmi     smilint -l 9: "error" at a message of severity 3 or less, "warning" above it;
  net-snmp   snmptranslate -Td on the faulty object: "error" when the name does not resolve,
             "warning" when it prints something on standard error;
  pysmi      pysmi's strict SMIv2 parser compiles the module and pysnmp loads it, or "error";
and "accepts" is silence with the module loaded. A tool that accepts a fault silently is a
finding, not a failure: the row's pattern says what it then reads (the reversed range as given,
a default the syntax cannot take). Measured with net-snmp 5.9.3, libsmi 0.4.8, pysmi 0.3.2 with
pysnmp 4.4.12, against the SNMPv2 module texts the npm module net-snmp carries (the stand-ins
leave SNMPv2-TC empty). A missing tool is named and left out; without any, or without the
module texts, the test exits 77 (skipped).

Usage: annotation_proofs_test.py --dump DUMP --check CHECK --node-modules DIR --work DIR
"""

import argparse
import json
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from snmp_tools import python_with, run  # noqa: E402

SKIPPED = 77
MODULE = "ACME-ROUTER-MIB"

DEFINITION = """acme = 555
router = 5
ver = 2
bld = 7
port.speed = i, 1
port.state = c, 2
port.name = s, 3
port.octets = q, 4
port.mtu = i, 5
"""

CLEAN = """[[module.revision]]
date = 2026-06-01
description = "Second release."
[[module.revision]]
date = 2026-01-01
description = "First release."

[objects."port.speed"]
description = "The speed of the port."
range = [[0, 1000]]
default = 10

[objects."port.state"]
description = "The state of the port."
enum = { up = 1, down = 2 }
default = "up"

[objects."port.name"]
description = "The name of the port."
syntax = "DisplayString"
size = [[0, 64]]
default = "eth"

[objects."port.octets"]
description = "The octets the port received."

[objects."port.mtu"]
description = "The largest frame of the port."
"""


def fault(check, name, annotation, clause, libsmi, netsnmp, pysmi):
    """A row: the check, the object to ask net-snmp about, the annotations' change and the
    module's (each (old, new): the old text is replaced once, or everywhere when it is a dict
    of swaps), and each tool's (outcome, pattern of its messages or of what it shows)."""
    return {"check": check, "name": name, "annotation": annotation, "clause": clause,
            "libsmi": libsmi, "net-snmp": netsnmp, "pysmi": pysmi}


ACCEPTS = ("accepts", None)


def E(pattern):
    return ("error", pattern)


def W(pattern):
    return ("warning", pattern)


def M(pattern):
    """Accepted silently, and read as the pattern shows: a misreading no tool reports."""
    return ("misread", pattern)


FAULTS = [
    fault("annotation-range", "portName",
          ("size = [[0, 64]]", "range = [[0, 64]]"),
          ("DisplayString (SIZE (0..64))", "DisplayString (0..64)"),
          E(r"\{range-illegal\}"), E(r"Bad SIZE syntax"), E(r"MibLoadError")),
    fault("annotation-range", "portSpeed",
          ("range = [[0, 1000]]", "size = [[0, 1000]]"),
          ("Integer32 (0..1000)", "Integer32 (SIZE (0..1000))"),
          E(r"syntax error, unexpected SIZE"), M(r"SYNTAX\tInteger32 \(0\.\.1000\)"),
          E(r"Bad grammar near token type SIZE")),
    fault("annotation-range", "portSpeed",
          ("range = [[0, 1000]]", "range = [[1000, 0]]"),
          ("Integer32 (0..1000)", "Integer32 (1000..0)"),
          E(r"\{range-exchanged\}"), M(r"SYNTAX\tInteger32 \(1000\.\.0\)"), E(r"MibLoadError")),
    fault("annotation-range", "portSpeed",
          ("range = [[0, 1000]]", "range = [[0, 100], [50, 1000]]"),
          ("Integer32 (0..1000)", "Integer32 (0..100 | 50..1000)"),
          E(r"\{range-overlap\}"), M(r"\(0\.\.100 \| 50\.\.1000\)"), ACCEPTS),
    fault("annotation-range", "portSpeed",
          ("range = [[0, 1000]]", "range = [[0, 4294967295]]"),
          ("Integer32 (0..1000)", "Integer32 (0..4294967295)"),
          E(r"\{range-bounds\}"), M(r"SYNTAX\tInteger32 \(0\.\.-1\)"), ACCEPTS),
    fault("annotation-range", "portName",
          ("size = [[0, 64]]", "size = [[0, 300]]"),
          ("DisplayString (SIZE (0..64))", "DisplayString (SIZE (0..300))"),
          ACCEPTS, M(r"SYNTAX\tOCTET STRING \(0\.\.300\)"), ACCEPTS),
    fault("annotation-range", "portOctets",
          ('description = "The octets the port received."',
           'description = "The octets the port received."\nrange = [[0, 100]]'),
          ("SYNTAX      Counter64", "SYNTAX      Counter64 (0..100)"),
          E(r"\{counter-range-illegal\}"), E(r"Should be ACCESS"), ACCEPTS),
    fault("annotation-enum", "portName",
          ("size = [[0, 64]]", "enum = { eth = 1 }"),
          ("DisplayString (SIZE (0..64))", "DisplayString { eth(1) }"),
          E(r"\{enum-illegal\}"), E(r"Should be ACCESS"), E(r"MibLoadError")),
    fault("annotation-enum", "portOctets",
          ('description = "The octets the port received."',
           'description = "The octets the port received."\nenum = { none = 0 }'),
          ("SYNTAX      Counter64", "SYNTAX      Counter64 { none(0) }"),
          E(r"\{subtype-illegal\}"), E(r"Should be ACCESS"),
          E(r"Bad grammar near token type \{")),
    fault("annotation-enum", "portState",
          ("enum = { up = 1, down = 2 }", "enum = { up = 1, Down = 2 }"),
          ("down(2)", "Down(2)"),
          E(r"unexpected UPPERCASE_IDENTIFIER"), M(r"up\(1\), Down\(2\)"),
          E(r"Bad grammar near token type UPPERCASE_IDENTIFIER")),
    fault("annotation-enum", "portState",
          ("enum = { up = 1, down = 2 }", "enum = { up = 1, link_down = 2 }"),
          ("down(2)", "link_down(2)"),
          E(r"\{underscore-in-identifier\}"), E(r"Expected \"\(\" \(_\)"), ACCEPTS),
    fault("annotation-enum", "portState",
          ("enum = { up = 1, down = 2 }", "enum = { up = 1, down = 1 }"),
          ("down(2)", "down(1)"),
          E(r"\{enum-number-redefinition\}"), M(r"up\(1\), down\(1\)"), E(r"MibLoadError")),
    fault("annotation-enum", "portState",
          ("enum = { up = 1, down = 2 }", "enum = { up = 1, down = 2147483648 }"),
          ("down(2)", "down(2147483648)"),
          E(r"\{out-of-range-integer32\}"), M(r"down\(-2147483648\)"), ACCEPTS),
    fault("annotation-default", "portState",
          ('default = "up"', 'default = "sideways"'),
          ("DEFVAL      { up }", "DEFVAL      { sideways }"),
          E(r"\{defval-enum\}"), M(r"DEFVAL\t\{ sideways \}"), ACCEPTS),
    fault("annotation-default", "portSpeed",
          ("default = 10", "default = 5000"),
          ("DEFVAL      { 10 }", "DEFVAL      { 5000 }"),
          E(r"\{defval-range\}"), M(r"DEFVAL\t\{ 5000 \}"), E(r"MibLoadError")),
    fault("annotation-default", "portName",
          ('default = "eth"', 'default = 7'),
          ('DEFVAL      { "eth" }', "DEFVAL      { 7 }"),
          E(r"\{defval-syntax\}"), M(r"DEFVAL\t\{ 7 \}"), ACCEPTS),
    fault("annotation-default", "portName",
          ('default = "eth"', 'default = "' + "e" * 65 + '"'),
          ('DEFVAL      { "eth" }', 'DEFVAL      { "' + "e" * 65 + '" }'),
          ACCEPTS, M(r"DEFVAL\t\{ .*e{65}"), E(r"MibLoadError")),
    fault("annotation-default", "portOctets",
          ('description = "The octets the port received."',
           'description = "The octets the port received."\ndefault = 0'),
          ('"The octets the port received."',
           '"The octets the port received."\n    DEFVAL      { 0 }'),
          ACCEPTS, M(r"DEFVAL\t\{ 0 \}"), ACCEPTS),
    fault("annotation-syntax", "portOctets",
          ('description = "The octets the port received."',
           'description = "The octets the port received."\naccess = "read-write"'),
          ("SYNTAX      Counter64\n    MAX-ACCESS  read-only",
           "SYNTAX      Counter64\n    MAX-ACCESS  read-write"),
          W(r"\{access-counter-illegal\}"), M(r"MAX-ACCESS\tread-write"), ACCEPTS),
    fault("annotation-syntax", "portMtu",
          ('description = "The largest frame of the port."',
           'description = "The largest frame of the port."\nsyntax = "DisplayString"'),
          ("SYNTAX      Integer32\n    MAX-ACCESS  read-write\n    STATUS      current\n"
           "    DESCRIPTION\n        \"The largest",
           "SYNTAX      DisplayString\n    MAX-ACCESS  read-write\n    STATUS      current\n"
           "    DESCRIPTION\n        \"The largest"),
          ACCEPTS, M(r"SYNTAX\tOCTET STRING \(0\.\.255\)"), ACCEPTS),
    fault("annotation-text", "portMtu",
          ('"The largest frame of the port."', "'The largest \"frame\" of the port.'"),
          ('"The largest frame of the port."', '"The largest "frame" of the port."'),
          E(r"syntax error"), E(r"Bad format of optional clauses"), E(r"Bad grammar")),
    fault("annotation-text", "portMtu",
          ('"The largest frame of the port."', '"The largest frame of the port, in \u00b5s."'),
          ('"The largest frame of the port."', '"The largest frame of the port, in \u00b5s."'),
          E(r"\{char-illegal-string\}"), M(r"in \u00b5s"), ACCEPTS),
    fault("annotation-revision", "portMtu",
          ({"2026-06-01": "2026-01-01", "2026-01-01": "2026-06-01"}, None),
          ({"202606010000Z": "202601010000Z", "202601010000Z": "202606010000Z"}, None),
          E(r"\{revision-not-descending\}"), ACCEPTS, ACCEPTS),
]


def substituted(text, change):
    old, new = change
    if isinstance(old, dict):
        marks = {key: f"\0{number}\0" for number, key in enumerate(old)}
        for key, mark in marks.items():
            text = text.replace(key, mark)
        for key, mark in marks.items():
            text = text.replace(mark, old[key])
        return text
    if old not in text:
        raise ValueError(f"{old!r} is not in the text")
    return text.replace(old, new, 1)


def libsmi(args, mib):
    # -m names each message's kind, -s gives its severity: 1 to 3 are errors, 4 on warnings.
    _, output, errors = run(["smilint", "-m", "-s", "-l", "9", mib],
                            env=dict(os.environ, SMIPATH=args.mibs))
    said = (output + errors).strip()
    severities = [int(level) for level in re.findall(r"^\S+:\d+: \[(\d+)\]", said, re.M)]
    if not said:
        return "accepts", said
    return ("error" if min(severities or [0]) <= 3 else "warning"), said


def netsnmp(args, mib, name, work):
    environment = {k: v for k, v in os.environ.items() if k not in ("MIBS", "MIBDIRS")}
    environment["SNMPCONFPATH"] = work
    environment["SNMP_PERSISTENT_DIR"] = work
    os.makedirs(os.path.join(work, "cert_indexes"), exist_ok=True)
    status, output, errors = run(["snmptranslate", "-M", args.mibs, "-m", mib, "-Td",
                                  f"{MODULE}::{name}"], env=environment)
    if status != 0 or not output.strip():
        return "error", errors + output
    return ("warning" if errors.strip() else "accepts"), errors + output


def pysmi(args, mib, work, python):
    status, output, errors = run([python, os.path.join(HERE, "pysmi_load.py"), mib, args.mibs,
                                  os.path.join(work, "pysmi"), MODULE, "strict"])
    if status != 0 or not output:
        return "error", errors
    loaded = json.loads(output)
    return ("error" if loaded["refused"] else "accepts"), loaded["messages"]


class Failures:
    def __init__(self):
        self.count = 0

    def __call__(self, where, message):
        self.count += 1
        print(f"FAIL: {where}: {message}")


def measure(args, tools, mib, name, work):
    """Each tool's (outcome, what it said) for one module."""
    found = {}
    if "libsmi" in tools:
        found["libsmi"] = libsmi(args, mib)
    if "net-snmp" in tools:
        found["net-snmp"] = netsnmp(args, mib, name, work)
    if "pysmi" in tools:
        found["pysmi"] = pysmi(args, mib, work, tools["pysmi"])
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dump", required=True)
    parser.add_argument("--check", required=True)
    parser.add_argument("--node-modules", default="")
    parser.add_argument("--work", required=True)
    parser.add_argument("--show", action="store_true", help="print what each tool says")
    args = parser.parse_args()
    args.mibs = os.path.join(args.node_modules, "net-snmp", "lib", "mibs")
    if not os.path.isfile(os.path.join(args.mibs, "SNMPv2-TC.mib")):
        print(f"SKIPPED: no SNMPv2 module texts in {args.mibs}: the npm module net-snmp is not "
              "installed (the build installs it when npm is found and TRAVIX_NPM_TESTS is on)")
        return SKIPPED
    tools = {}
    if shutil.which("smilint"):
        tools["libsmi"] = True
    if shutil.which("snmptranslate"):
        tools["net-snmp"] = True
    python = python_with("pysmi", "pysnmp")
    if python:
        tools["pysmi"] = python
    for tool, package in (("libsmi", "smitools"), ("net-snmp", "snmp"),
                          ("pysmi", "python3-pysmi")):
        if tool not in tools:
            print(f"{tool} is not installed (Debian package {package}): left out")
    if not tools:
        print("SKIPPED: none of the tools is installed")
        return SKIPPED

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    definition = os.path.join(args.work, "device.def")
    with open(definition, "w") as handle:
        handle.write(DEFINITION)
    env = dict(os.environ, SOURCE_DATE_EPOCH="1765584000")
    fail = Failures()

    # The clean module first: every tool takes it silently, so what a row measures is its fault.
    clean = os.path.join(args.work, "clean.toml")
    with open(clean, "w") as handle:
        handle.write(CLEAN)
    status, module, errors = run([args.dump, "--annotations", clean, definition], env=env)
    if status != 0:
        fail("clean", f"travix-dump exits {status}: {errors}")
        return 1
    work = os.path.join(args.work, "clean")
    os.makedirs(work)
    mib = os.path.join(work, MODULE)
    with open(mib, "w") as handle:
        handle.write(module)
    for tool, (outcome, said) in measure(args, tools, mib, "portSpeed", work).items():
        if outcome != "accepts":
            fail("clean", f"{tool} does not accept the clean module silently: {said[:400]}")

    for number, row in enumerate(FAULTS):
        change = row["annotation"][1] or "the revisions' dates swapped"
        where = f"{row['check']} ({change.splitlines()[-1]})"
        work = os.path.join(args.work, str(number))
        os.makedirs(work)
        toml = os.path.join(work, "faulty.toml")
        with open(toml, "w") as handle:
            handle.write(substituted(CLEAN, row["annotation"]))
        status, output, errors = run([args.check, "--annotations", toml, definition])
        if status != 1 or f"[{row['check']}]" not in output + errors:
            fail(where, f"travix-check exits {status} without [{row['check']}]: {output}{errors}")
        status, output, errors = run([args.dump, "--annotations", toml, definition], env=env)
        if status != 1 or output:
            fail(where, f"travix-dump exits {status} with {len(output)} bytes of output")
        mib = os.path.join(work, MODULE)
        with open(mib, "w") as handle:
            handle.write(substituted(module, row["clause"]))
        for tool, (outcome, said) in measure(args, tools, mib, row["name"], work).items():
            expected, pattern = row[tool]
            if args.show:
                print(f"--- {where}: {tool}: {outcome}\n{said.strip()[:600]}")
            if outcome != expected.replace("misread", "accepts") or (
                    pattern and not re.search(pattern, said)):
                fail(where, f"{tool}: expected {expected}"
                            f"{f' matching /{pattern}/' if pattern else ''}, measured {outcome}: "
                            f"{said.strip()[:400] or 'nothing'}")
    print(f"{len(FAULTS)} faults measured with {', '.join(sorted(tools))}; {fail.count} failures")
    return 1 if fail.count else 0


if __name__ == "__main__":
    sys.exit(main())
