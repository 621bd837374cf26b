#!/usr/bin/env python3
"""Proves travix-dump's strict SMIv2 modules against one real SNMP tool.

For every definition file given (and a file of RECORDS records from the bench generator), the
test converts it with travix, writes the strict module with travix-dump, and works out from
travix's MIB the OID of every node and object, under the descriptor travix-dump gives its name
(words joined by hyphens become one word: `if-table-if-entry' is `ifTableIfEntry'). Then:
  libsmi    smilint -l 9 prints nothing (past 32 characters a descriptor draws libsmi's notice
            that RFC 2578 advises 32 at most, and nothing else may appear); smidump's identifier
            list and tree equal travix-dump's, line for line after the title; every name has
            travix's OID;
  net-snmp  snmptranslate loads the module with no message and gives every name travix's OID;
  pysmi     pysmi's strict SMIv2 parser compiles it, pysnmp loads the code with every OID as
            travix's; pysmi's JSON document equals travix-dump's but for what pysmi adds of its
            own: base imports the module does not use, and comments naming the host and time;
  npm       the npm module net-snmp's module store loads it with every OID as travix's.
The files of the definition folders that travix-check refuses are left out (travix-dump refuses
them too, which the black-box cases show); the files named with --must-pass must dump.

Exits 77 (reported as skipped by CTest) when the tool, or the module texts asked for, are missing.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from snmp_tools import python_with, run  # noqa: E402

SKIPPED = 77
ENTERPRISES = "1.3.6.1.4.1"
LONG_NAME_NOTICE = re.compile(r"^\S+:\d+: object identifier name `(\w+)' longer than 32 characters$")


def descriptor(name):
    words = [word for word in name.split("-") if word]
    return "".join([words[0]] + [word[:1].upper() + word[1:] for word in words[1:]]) if words else ""


def travix_oids(mib_text):
    """Descriptor -> OID of every node and object travix's MIB assigns."""
    oids = {"enterprises": ENTERPRISES}
    expected = {}
    pattern = re.compile(r"^(\S*)(?:\t\tOBJECT IDENTIFIER ::=| OBJECT-TYPE\n(?:\t.*\n)*?\t::=)"
                         r" \{ (\S+) (-?\d+) \}$", re.MULTILINE)
    for name, parent, number in pattern.findall(mib_text):
        oids[name] = f"{oids[parent]}.{number}"
        expected[descriptor(name)] = oids[name]
    return expected


def module_name(mib_text):
    return mib_text.split(" ", 1)[0]


class Failures:
    def __init__(self):
        self.count = 0

    def __call__(self, where, message):
        self.count += 1
        print(f"FAIL {where}: {message}")


def compare_resolved(fail, where, expected, resolved, tool):
    for name, oid in expected.items():
        got = resolved.get(name)
        if got != oid:
            fail(where, f"{tool} gives {name} the OID {got}, travix's MIB {oid}")


def prove_libsmi(fail, where, mib, module, dumps, expected, mib_dirs):
    env = dict(os.environ, SMIPATH=mib_dirs)
    _, output, errors = run(["smilint", "-l", "9", mib], env=env)
    for line in (output + errors).splitlines():
        notice = LONG_NAME_NOTICE.match(line)
        if not notice or len(notice.group(1)) <= 32:
            fail(where, f"smilint: {line}")
    for form in ("identifiers", "tree"):
        _, theirs, errors = run(["smidump", "-f", form, mib], env=env)
        ours = dumps[form].split("\n", 1)[1]
        if theirs.split("\n", 1)[-1] != ours:
            fail(where, f"smidump -f {form} differs from travix-dump's:\n{theirs[:2000]}\n{errors}")
    resolved = {}
    for line in dumps["identifiers"].splitlines()[2:]:
        fields = line.split()
        if len(fields) == 4 and fields[0] == module:
            resolved[fields[1]] = fields[3]
    compare_resolved(fail, where, expected, resolved, "smidump")


def prove_net_snmp(fail, where, mib, module, dumps, expected, mib_dirs, work):
    env = dict(os.environ)
    for variable in ("MIBS", "MIBDIRS", "SNMP_PERSISTENT_FILE"):
        env.pop(variable, None)
    env["SNMPCONFPATH"] = os.path.join(work, "snmp-settings")
    env["SNMP_PERSISTENT_DIR"] = os.path.join(work, "snmp-persistent")
    os.makedirs(os.path.join(env["SNMP_PERSISTENT_DIR"], "cert_indexes"), exist_ok=True)
    base = ["snmptranslate", "-M", mib_dirs, "-m", mib]
    status, output, errors = run(base + ["-Tz"], env=env)
    if status != 0 or errors.strip():
        fail(where, f"snmptranslate: {errors.strip()}")
    resolved = {}
    for line in output.splitlines():
        fields = line.replace('"', "").split()
        if len(fields) == 2:
            resolved[fields[0]] = fields[1]
    compare_resolved(fail, where, expected, resolved, "net-snmp")
    # By module-qualified name too, for the first few, all in one start: loading a module of
    # thousands of objects takes snmptranslate seconds. It answers each name on a line of its own
    # and stops at the first it does not know.
    names = list(expected)[:8]
    _, output, errors = run(base + ["-On"] + [f"{module}::{name}" for name in names], env=env)
    answers = [line.strip() for line in output.splitlines() if line.strip()]
    for position, name in enumerate(names):
        if position >= len(answers):
            fail(where, f"snmptranslate -On {module}::{name}: no answer ({errors.strip()})")
        elif answers[position].lstrip(".") != expected[name]:
            fail(where, f"snmptranslate -On {module}::{name} gives {answers[position]}")


def json_differences(ours, theirs):
    """What differs between two pysmi JSON documents, but for pysmi's own additions."""
    differences = []
    if list(ours) != list(theirs):
        differences.append(f"definitions {list(ours)[:12]} against {list(theirs)[:12]}")
    for key, value in ours.items():
        other = theirs.get(key)
        if key == "imports":
            for module, names in value.items():
                if module != "class" and not set(names) <= set(other.get(module, [])):
                    differences.append(f"imports from {module}: {names} against {other.get(module)}")
        elif key == "meta":
            if value.get("module") != other.get("module"):
                differences.append(f"meta: {value} against {other}")
        elif value != other:
            differences.append(f"{key}: {value} against {other}")
    return differences


def prove_pysmi(fail, where, mib, module, dumps, expected, mib_dirs, work, python):
    folder = os.path.join(work, "pysmi")
    status, output, errors = run([python, os.path.join(HERE, "pysmi_load.py"), mib, mib_dirs,
                                  folder, module, "strict"])
    if status != 0:
        fail(where, f"pysmi_load.py: {errors}")
        return
    loaded = json.loads(output)
    if loaded["refused"]:
        fail(where, loaded["messages"])
        return
    compare_resolved(fail, where, expected, loaded["resolved"], "pysnmp")
    status, output, errors = run([python, os.path.join(HERE, "pysmi_json.py"), mib, mib_dirs,
                                  folder, module])
    if status != 0:
        fail(where, f"pysmi_json.py: {errors}")
        return
    for difference in json_differences(json.loads(dumps["json"]), json.loads(output)):
        fail(where, f"pysmi's JSON: {difference}")


def prove_npm(fail, where, mib, module, expected, node_modules):
    env = dict(os.environ, NODE_PATH=os.pathsep.join(
        p for p in (node_modules, os.environ.get("NODE_PATH")) if p))
    status, output, errors = run(["node", os.path.join(HERE, "npm_load.js"), mib, module], env=env)
    if status != 0:
        fail(where, f"npm_load.js: {errors}")
        return
    loaded = json.loads(output)
    if loaded["refused"]:
        fail(where, loaded["messages"])
        return
    compare_resolved(fail, where, expected, loaded["resolved"], "npm")


def tool_missing(tool, python, node_modules):
    if tool == "libsmi":
        return None if shutil.which("smilint") and shutil.which("smidump") else "smitools"
    if tool == "net-snmp":
        return None if shutil.which("snmptranslate") else "snmp"
    if tool == "pysmi":
        return None if python else "python3-pysmi python3-pysnmp4"
    env = dict(os.environ, NODE_PATH=node_modules or "")
    if shutil.which("node") and run(["node", "-e", "require.resolve('net-snmp')"], env=env)[0] == 0:
        return None
    return (f"nodejs; the npm module net-snmp is not in {node_modules}, where the build installs"
            " it when npm is found and TRAVIX_NPM_TESTS is on")


def definition_files(folders):
    for folder in folders:
        if os.path.isfile(folder):
            yield folder
            continue
        for root, _, names in sorted(os.walk(folder)):
            for name in sorted(names):
                if name.endswith(".def"):
                    yield os.path.join(root, name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True, choices=["libsmi", "net-snmp", "pysmi", "npm"])
    parser.add_argument("--travix", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--check", required=True)
    parser.add_argument("--generator", required=True)
    parser.add_argument("--records", type=int, default=20000)
    parser.add_argument("--mib-dirs", help="the SNMPv2 module texts, one folder")
    parser.add_argument("--real-smi", action="store_true",
                        help="the module texts are the npm package's (lib/mibs of --node-modules)")
    parser.add_argument("--node-modules", default="")
    parser.add_argument("--work", required=True)
    parser.add_argument("--must-pass", nargs="*", default=[])
    parser.add_argument("folders", nargs="*")
    args = parser.parse_args()

    python = python_with("pysmi", "pysnmp") if args.tool == "pysmi" else None
    missing = tool_missing(args.tool, python, args.node_modules)
    if missing:
        print(f"SKIPPED: {args.tool} is not installed (Debian package {missing})")
        return SKIPPED
    mib_dirs = args.mib_dirs
    if args.real_smi:
        mib_dirs = os.path.join(args.node_modules, "net-snmp", "lib", "mibs")
        if not os.path.isfile(os.path.join(mib_dirs, "SNMPv2-SMI.mib")):
            print(f"SKIPPED: no SNMPv2 module texts in {mib_dirs}: the npm module net-snmp is not"
                  " installed (the build installs it when npm is found and TRAVIX_NPM_TESTS is on)")
            return SKIPPED

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    bench = os.path.join(args.work, f"bench-{args.records}.def")
    with open(bench, "wb") as handle:
        subprocess.run([args.generator, str(args.records), "1"], stdout=handle, check=True,
                       timeout=600)

    fail = Failures()
    proved = 0
    must_pass = [os.path.abspath(path) for path in definition_files(args.must_pass + [bench])]
    files = list(definition_files(args.folders)) + must_pass
    for number, path in enumerate(dict.fromkeys(os.path.abspath(f) for f in files)):
        where = os.path.relpath(path)
        if path not in must_pass and run([args.check, path])[0] != 0:
            continue
        work = os.path.join(args.work, str(number))
        os.makedirs(work)
        travix_mib = os.path.join(work, "travix.mib")
        run([args.travix, path, travix_mib])
        with open(travix_mib, "r", encoding="latin-1") as handle:
            expected = travix_oids(handle.read())
        status, text, errors = run([args.dump, path])
        # travix-dump refuses more than travix-check (a name SMI defines is only a warning of
        # travix's MIB): a refusal of a file not bound to pass is the black-box cases' to show.
        if status == 1 and path not in must_pass:
            continue
        if status != 0:
            fail(where, f"travix-dump exits {status}: {errors}")
            continue
        module = module_name(text)
        # pysmi finds a module by its name, so the file is given that name.
        mib = os.path.join(work, f"{module}.txt")
        with open(mib, "w") as handle:
            handle.write(text)
        dumps = {form: run([args.dump, "-f", form, path])[1] for form in ("identifiers", "tree",
                                                                          "json")}
        if args.tool == "libsmi":
            prove_libsmi(fail, where, mib, module, dumps, expected, mib_dirs)
        elif args.tool == "net-snmp":
            prove_net_snmp(fail, where, mib, module, dumps, expected, mib_dirs, work)
        elif args.tool == "pysmi":
            prove_pysmi(fail, where, mib, module, dumps, expected, mib_dirs, work, python)
        else:
            prove_npm(fail, where, mib, module, expected, args.node_modules)
        proved += 1
        print(f"{where}: {module}, {len(expected)} names")
    print(f"{args.tool}: {proved} strict modules proved, {fail.count} failures")
    return 1 if fail.count or proved == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
