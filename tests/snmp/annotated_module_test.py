#!/usr/bin/env python3
"""Proves travix-dump's annotated modules against the real tools and the real SNMPv2 module texts
(those the npm package net-snmp carries: the annotations' textual conventions come from
SNMPv2-TC, which the stand-ins leave empty).

For each definition file and its annotations file (PAIR is FILE.def:FILE.toml), travix-dump writes
the strict module with --annotations, and:
  libsmi    smilint -l 9 prints nothing; smidump's own SMIv2 form of it holds every REFERENCE
            (net-snmp does not show that clause); smidump's identifier list and tree equal
            travix-dump's -f identifiers and -f tree after their title lines;
  net-snmp  snmptranslate -Td shows, for every annotated object, each clause the annotations give:
            its DESCRIPTION, UNITS, MAX-ACCESS, STATUS, REFERENCE and DEFVAL, its SYNTAX with the
            range or size, and every named number as label(number); for a described node, its
            DESCRIPTION;
  pysmi     pysmi's strict SMIv2 parser compiles it and pysnmp loads it; its JSON document
            equals travix-dump's -f json but for what pysmi adds of its own;
  npm       the npm module net-snmp's module store loads it.
With --real-objects LIST (lines "REAL-MODULE::name path"), net-snmp reads each real object and
the annotated object of that path alike: the same SYNTAX, UNITS, MAX-ACCESS, STATUS, DEFVAL and
DISPLAY-HINT, and the same textual convention where the annotation names one (net-snmp's own
modules, UCD-SNMP-MIB, come from the machine's net-snmp: its objects are left out without it).
A missing tool is named and left out; without any tool, or without the module texts, the test
exits 77 (skipped).

Usage: annotated_module_test.py --dump DUMP --node-modules DIR --work DIR
                                [--real-objects LIST] PAIR...
"""

import argparse
import json
import os
import re
import shutil
import sys
import tomllib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from snmp_tools import python_with, run  # noqa: E402
from strict_module_test import json_differences  # noqa: E402

SKIPPED = 77


def descriptor(path, prefix=""):
    words = [word for word in re.split(r"[._-]", path) if word]
    if prefix:
        words = [prefix] + words
    return "".join([words[0]] + [word[:1].upper() + word[1:] for word in words[1:]])


def intervals(given):
    parts = []
    for interval in given:
        low, high = (interval, interval) if isinstance(interval, int) else interval
        parts.append(str(low) if low == high else f"{low}..{high}")
    return " | ".join(parts)


def expected_clauses(annotation):
    """What snmptranslate -Td must show of an annotated object, as regular expressions."""
    clauses = []
    if "description" in annotation:
        clauses.append(r'DESCRIPTION\t"' + re.escape(annotation["description"]) + '"')
    if "units" in annotation:
        clauses.append(r'UNITS\t\t"' + re.escape(annotation["units"]) + '"')
    if "access" in annotation:
        clauses.append(r"MAX-ACCESS\t" + re.escape(annotation["access"]))
    if "status" in annotation:
        clauses.append(r"STATUS\t" + re.escape(annotation["status"]))
    for label, number in annotation.get("enum", {}).items():
        clauses.append(r"SYNTAX\tINTEGER \{.*\b" + re.escape(f"{label}({number})"))
    if "range" in annotation:
        clauses.append(r"SYNTAX\t.*\(" + re.escape(intervals(annotation["range"])) + r"\)")
    if "size" in annotation:
        # net-snmp shows a size without the word SIZE.
        clauses.append(r"SYNTAX\t.*\((SIZE \()?" + re.escape(intervals(annotation["size"])) + r"\)")
    if "syntax" in annotation:
        clauses.append(r"(SYNTAX\t|TEXTUAL CONVENTION )" + re.escape(annotation["syntax"]))
    if "default" in annotation:
        clauses.append(r"DEFVAL\t\{ ")
    return clauses


class Failures:
    def __init__(self):
        self.count = 0

    def __call__(self, where, message):
        self.count += 1
        print(f"FAIL: {where}: {message}")


def prove_pair(args, tools, fail, number, definition, annotations_path):
    where = f"{definition} with {os.path.basename(annotations_path)}"
    with open(annotations_path, "rb") as handle:
        annotations = tomllib.load(handle)
    module_table = annotations.get("module", {})
    work = os.path.join(args.work, str(number))
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    env = dict(os.environ, SOURCE_DATE_EPOCH="1765584000")
    status, text, errors = run([args.dump, "--annotations", annotations_path, definition], env=env)
    if status != 0:
        fail(where, f"travix-dump exits {status}: {errors}")
        return
    module = text.split(" ", 1)[0]
    dumps = {}
    for form in ("identifiers", "tree", "json"):
        status, dumps[form], errors = run([args.dump, "-f", form, "--annotations",
                                           annotations_path, definition], env=env)
        if status != 0:
            fail(where, f"travix-dump -f {form} exits {status}: {errors}")
    mib = os.path.join(work, module)
    with open(mib, "w") as handle:
        handle.write(text)
    prefix = module_table.get("prefix", "")

    if "libsmi" in tools:
        _, output, errors = run(["smilint", "-l", "9", mib], env=dict(os.environ, SMIPATH=args.mibs))
        if output or errors:
            fail(where, f"smilint -l 9 says: {output}{errors}")
        _, output, _ = run(["smidump", "-f", "smiv2", mib], env=dict(os.environ, SMIPATH=args.mibs))
        for table in ("objects", "nodes"):
            for path, annotation in annotations.get(table, {}).items():
                reference = annotation.get("reference")
                if reference and f'REFERENCE   \n        "{reference}"' not in output:
                    fail(where, f"smidump does not give {path} its REFERENCE")
        for form in ("identifiers", "tree"):
            _, output, _ = run(["smidump", "-f", form, mib], env=dict(os.environ, SMIPATH=args.mibs))
            if output.split("\n")[1:] != dumps[form].split("\n")[1:]:
                fail(where, f"smidump -f {form} differs from travix-dump's:\n{output}\n----\n"
                            f"{dumps[form]}")

    if "net-snmp" in tools:
        environment = {k: v for k, v in os.environ.items() if k not in ("MIBS", "MIBDIRS")}
        environment["SNMPCONFPATH"] = work
        environment["SNMP_PERSISTENT_DIR"] = work
        os.makedirs(os.path.join(work, "cert_indexes"), exist_ok=True)
        shown = 0
        for table, entries in (("objects", annotations.get("objects", {})),
                               ("nodes", annotations.get("nodes", {}))):
            for path, annotation in entries.items():
                name = descriptor(path, prefix)
                status, output, errors = run(["snmptranslate", "-M", args.mibs, "-m", mib,
                                              "-Td", f"{module}::{name}"], env=environment)
                if status != 0 or errors:
                    fail(where, f"snmptranslate -Td {name}: {errors}")
                    continue
                clauses = expected_clauses(annotation) if table == "objects" else \
                    expected_clauses({"description": annotation["description"]})
                for clause in clauses:
                    if not re.search(clause, output):
                        fail(where, f"snmptranslate -Td {name} does not show /{clause}/:\n{output}")
                shown += 1
        print(f"{where}: net-snmp shows the clauses of {shown} annotated names")

    if "pysmi" in tools:
        status, output, errors = run([tools["pysmi"], os.path.join(HERE, "pysmi_load.py"), mib,
                                      args.mibs, os.path.join(work, "pysmi"), module, "strict"])
        loaded = json.loads(output) if status == 0 and output else {"refused": True}
        if loaded.get("refused"):
            fail(where, f"pysmi refuses the module: {loaded.get('messages', '')}{errors}")
        status, output, errors = run([tools["pysmi"], os.path.join(HERE, "pysmi_json.py"), mib,
                                      args.mibs, os.path.join(work, "pysmi"), module])
        if status != 0:
            fail(where, f"pysmi_json.py: {errors}")
        else:
            for difference in json_differences(json.loads(dumps["json"]), json.loads(output)):
                fail(where, f"pysmi's JSON: {difference}")

    if "npm" in tools:
        environment = dict(os.environ, NODE_PATH=args.node_modules)
        status, output, errors = run(["node", os.path.join(HERE, "npm_load.js"), mib, module],
                                     env=environment)
        loaded = json.loads(output) if status == 0 and output else {"refused": True}
        if loaded.get("refused"):
            fail(where, f"npm's module store refuses the module: {loaded.get('messages', '')}{errors}")
    print(f"{where}: {module} proved with {', '.join(sorted(tools))}")


COMPARED = ("SYNTAX", "UNITS", "MAX-ACCESS", "STATUS", "DEFVAL", "DISPLAY-HINT")
SYSTEM_MIBS = "/usr/share/snmp/mibs"


def clauses_of(output, with_convention):
    lines = [line.strip() for line in output.splitlines()]
    kept = [" ".join(line.split()) for line in lines if line.split("\t")[0] in COMPARED]
    if with_convention:
        kept += [line for line in lines if line.startswith("-- TEXTUAL CONVENTION")]
    return kept


def prove_real_objects(args, fail, definition, annotations_path, listing):
    """net-snmp reads each real object and its annotated copy alike."""
    with open(annotations_path, "rb") as handle:
        objects = tomllib.load(handle).get("objects", {})
    work = os.path.join(args.work, "real-objects")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "cert_indexes"))
    env = dict(os.environ, SOURCE_DATE_EPOCH="1765584000")
    status, text, errors = run([args.dump, "--annotations", annotations_path, definition], env=env)
    if status != 0:
        fail(listing, f"travix-dump exits {status}: {errors}")
        return
    module = text.split(" ", 1)[0]
    mib = os.path.join(work, module)
    with open(mib, "w") as handle:
        handle.write(text)
    environment = {k: v for k, v in os.environ.items() if k not in ("MIBS", "MIBDIRS")}
    environment["SNMPCONFPATH"] = work
    environment["SNMP_PERSISTENT_DIR"] = work
    search = os.pathsep.join([args.mibs, SYSTEM_MIBS, work])
    compared = 0
    with open(listing) as handle:
        rows = [line.split() for line in handle if line.strip() and not line.startswith("#")]
    for real, path in rows:
        real_module = real.split("::")[0]
        if real_module.startswith("UCD-") and not os.path.isfile(
                os.path.join(SYSTEM_MIBS, real_module + ".txt")):
            print(f"{real}: {real_module} is not installed (Debian package snmp): left out")
            continue
        theirs = run(["snmptranslate", "-M", search, "-m", real_module, "-Td", real],
                     env=environment)[1]
        ours = run(["snmptranslate", "-M", search, "-m", module, "-Td",
                    f"{module}::{descriptor(path)}"], env=environment)[1]
        convention = "syntax" in objects.get(path, {})
        if not clauses_of(theirs, convention):
            fail(listing, f"net-snmp does not read {real}")
        elif clauses_of(theirs, convention) != clauses_of(ours, convention):
            fail(listing, f"{path} is not {real}: {clauses_of(ours, convention)} against "
                          f"{clauses_of(theirs, convention)}")
        else:
            compared += 1
    print(f"{listing}: {compared} objects read alike in the real modules and travix-dump's")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dump", required=True)
    parser.add_argument("--node-modules", default="")
    parser.add_argument("--work", required=True)
    parser.add_argument("--real-objects", nargs=3, metavar=("DEF", "TOML", "LIST"))
    parser.add_argument("pairs", nargs="+")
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
    if shutil.which("node"):
        tools["npm"] = True
    for tool, package in (("libsmi", "smitools"), ("net-snmp", "snmp"),
                          ("pysmi", "python3-pysmi"), ("npm", "nodejs")):
        if tool not in tools:
            print(f"{tool} is not installed (Debian package {package}): left out")
    if not tools:
        print("SKIPPED: none of the tools is installed")
        return SKIPPED
    fail = Failures()
    for number, pair in enumerate(args.pairs):
        definition, annotations = pair.split(":", 1)
        prove_pair(args, tools, fail, number, definition, annotations)
    if args.real_objects and "net-snmp" in tools:
        prove_real_objects(args, fail, *args.real_objects)
    print(f"{len(args.pairs)} annotated modules, {fail.count} failures")
    return 1 if fail.count else 0


if __name__ == "__main__":
    sys.exit(main())
