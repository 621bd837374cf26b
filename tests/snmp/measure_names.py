#!/usr/bin/env python3
"""Measures, name by name, what each SNMP tool makes of a strict module that defines that name.

The names are taken from the tools themselves: the keywords of pysmi's SMIv2 lexer, Python's
keywords and the identifiers of the code pysmi generates, the names the SNMPv2 and RFC1155
modules define (as smidump lists them), and the words libsmi and net-snmp keep as keywords (the
upper-case words of their libraries). Each name is tried as written and in one other case, once
as a node with an object below it and once as an object, in a copy of a module travix-dump wrote
(a template with two slots), through:
  libsmi    smilint -l 9: any message;
  net-snmp  snmptranslate: any message, and the OID of the name and of the object below it;
  pysnmp    pysmi's strict parser and PySnmp code generator, then pysnmp loading the code: the
            OIDs as above;
  json      pysmi's JSON generator: whether it writes the document;
  npm       the npm module net-snmp's module store: the OIDs as above.
Prints one line a name that any tool does not take silently at the right OIDs:
  NAME<TAB>libsmi|net-snmp|pysnmp|json|npm verdicts
With --check FILE (dump/tool_names.def) it measures the table's rows instead: each row's name as
spelt (where it is a descriptor) and in another case, as a node and as an object, and exits 1
where the worst the tools do differs from the row's verdict. Exits 77 when a tool is missing.
Slow (some minutes): run by hand after a tool changes; the test of the table (ctest -L slow)
checks --sample N rows a run, picked anew each run from --seed (printed, to repeat a run).
"""

import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from snmp_tools import python_with, run  # noqa: E402

SKIPPED = 77
BUILD = "1.3.6.1.4.1.555.5.2.7"
MODULE = "ZZNAMES-MIB"

# The module travix-dump writes, with its header acme 555, router 5, ver 2, bld 7: each name
# measured is a node with an object below it (at build.N and build.N.1) or an object (build.N).
HEAD = """ZZNAMES-MIB DEFINITIONS ::= BEGIN

IMPORTS
    MODULE-IDENTITY, OBJECT-TYPE, Integer32, enterprises
        FROM SNMPv2-SMI
    MODULE-COMPLIANCE, OBJECT-GROUP
        FROM SNMPv2-CONF;

bld MODULE-IDENTITY
    LAST-UPDATED "202001010000Z"
    ORGANIZATION
        "acme"
    CONTACT-INFO
        "Not stated."
    DESCRIPTION
        "The managed objects of the router of acme, version ver, build bld."
    REVISION "202001010000Z"
    DESCRIPTION
        "Written by travix-dump from the definition file."
    ::= { ver 7 }

acme OBJECT IDENTIFIER ::= { enterprises 555 }

router OBJECT IDENTIFIER ::= { acme 5 }

ver OBJECT IDENTIFIER ::= { router 2 }
"""

OBJECT = """
{name} OBJECT-TYPE
    SYNTAX      Integer32
    MAX-ACCESS  read-write
    STATUS      current
    DESCRIPTION
        "The record."
    ::= {{ {parent} {arc} }}
"""

TAIL = """
bldConformance OBJECT IDENTIFIER ::= {{ bld 0 }}

bldObjectsGroup OBJECT-GROUP
    OBJECTS {{
        {objects}
    }}
    STATUS      current
    DESCRIPTION
        "Every object of this module."
    ::= {{ bldConformance 1 }}

bldCompliance MODULE-COMPLIANCE
    STATUS      current
    DESCRIPTION
        "An agent that implements this module implements every object of it."
    MODULE -- this module
        MANDATORY-GROUPS {{ bldObjectsGroup }}
    ::= {{ bldConformance 2 }}

END
"""


def module_parts(names, as_nodes):
    """The module's text and the OID every name in it must get."""
    text, objects, expected = HEAD, [], {}
    for number, name in enumerate(names):
        arc = number + 1
        expected[name] = f"{BUILD}.{arc}"
        if as_nodes:
            child = f"zzChild{arc}"
            text += f"\n{name} OBJECT IDENTIFIER ::= {{ bld {arc} }}\n"
            text += OBJECT.format(name=child, parent=name, arc=1)
            expected[child] = f"{BUILD}.{arc}.1"
            objects.append(child)
        else:
            text += OBJECT.format(name=name, parent="bld", arc=arc)
            objects.append(name)
    return text + TAIL.format(objects=",\n        ".join(objects)), expected


def other_case(name):
    """The name with the case of every letter but the first turned: mibBuilder, mIBbUILDER."""
    return name[:1].lower() + name[1:].swapcase()


def descriptor_forms(word):
    """The descriptors a word can be written as: a lower-case letter first, no hyphen."""
    words = [w for w in re.split(r"[-_]", word) if w]
    if not words or not re.fullmatch(r"[A-Za-z][A-Za-z0-9]*", "".join(words)):
        return []
    joined = words[0] + "".join(w[:1].upper() + w[1:] for w in words[1:])
    forms = [joined[:1].lower() + joined[1:]]
    forms.append(other_case(forms[0]))
    return list(dict.fromkeys(forms))


def library_words(pattern):
    """The upper-case words a tool's library holds: the keywords its scanner knows."""
    words = set()
    for folder in ("/usr/lib", "/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu"):
        if not os.path.isdir(folder):
            continue
        for name in os.listdir(folder):
            if re.match(pattern, name):
                done = subprocess.run(["strings", os.path.join(folder, name)],
                                      capture_output=True, text=True, errors="replace", timeout=60)
                words.update(re.findall(r"^[A-Z][A-Za-z0-9]*(?:-[A-Z][A-Za-z0-9]*)*$",
                                        done.stdout, re.MULTILINE))
    return words


def candidate_names(python, mib_dirs, work):
    names = set()
    probe = ("import keyword, json; from pysmi.lexer.smi import SmiV2Lexer as L; "
             "print(json.dumps([keyword.kwlist, getattr(keyword, 'softkwlist', []), "
             "sorted(L.reserved)]))")
    kw, soft, reserved = json.loads(run([python, "-c", probe])[1])
    names.update(kw, soft, reserved)
    # The identifiers of the code pysmi generates for the template.
    generated = os.path.join(work, "generated")
    trial = Trial(work, ["zzNode"], True)
    run([python, os.path.join(HERE, "pysmi_load.py"), trial.path, mib_dirs, generated, MODULE,
         "strict"])
    with open(os.path.join(generated, "compiled", MODULE + ".py")) as handle:
        code = re.sub(r'"[^"\n]*"|\'[^\'\n]*\'', "", handle.read())
    names.update(re.findall(r"\b[A-Za-z_][A-Za-z0-9_]*\b", code))
    # What the SMI modules define.
    for module in ("RFC1155-SMI", "SNMPv2-SMI", "SNMPv2-TC", "SNMPv2-CONF"):
        listing = run(["smidump", "-k", "-f", "identifiers", module],
                      env=dict(os.environ, SMIPATH=mib_dirs))[1]
        for line in listing.splitlines():
            fields = line.split()
            if len(fields) >= 3 and fields[0] == module:
                names.add(fields[1])
    names.update(library_words(r"libsmi\.so"))
    names.update(library_words(r"libnetsnmp\.so"))
    return sorted(names)


class Trial:
    """One module to load: the names it defines, as nodes or as objects, and their OIDs."""

    def __init__(self, folder, names, as_nodes):
        self.names, self.as_nodes = names, as_nodes
        text, self.expected = module_parts(names, as_nodes)
        os.makedirs(folder, exist_ok=True)
        for sub in ("snmp-settings", "snmp-persistent/cert_indexes"):
            os.makedirs(os.path.join(folder, sub), exist_ok=True)
        self.folder = folder
        self.path = os.path.join(folder, MODULE + ".txt")
        with open(self.path, "w") as handle:
            handle.write(text)

    def misplaced(self, resolved):
        wrong = sorted(n for n, oid in self.expected.items() if resolved.get(n) != oid)
        return f"misplaces {', '.join(wrong)}" if wrong else ""


def verdict_libsmi(trial, mib_dirs):
    _, output, errors = run(["smilint", "-l", "9", trial.path],
                            env=dict(os.environ, SMIPATH=mib_dirs))
    lines = [re.sub(r"^\S+:-?\d+: ", "", line) for line in (output + errors).splitlines()]
    return "; ".join(lines)


def verdict_net_snmp(trial, mib_dirs):
    env = {k: v for k, v in os.environ.items() if k not in ("MIBS", "MIBDIRS")}
    env["SNMPCONFPATH"] = os.path.join(trial.folder, "snmp-settings")
    env["SNMP_PERSISTENT_DIR"] = os.path.join(trial.folder, "snmp-persistent")
    base = ["snmptranslate", "-M", mib_dirs, "-m", trial.path]
    _, output, errors = run(base + ["-Tz"], env=env)
    resolved = {}
    for line in output.splitlines():
        fields = line.replace('"', "").split()
        if len(fields) == 2:
            resolved.setdefault(fields[0], fields[1])
    # -Tz lists a name once; a name held at two OIDs shows in the module-qualified lookup.
    if len(trial.names) == 1:
        _, out, _ = run(base + ["-On", f"{MODULE}::{trial.names[0]}"], env=env)
        resolved[trial.names[0]] = out.strip().lstrip(".")
    return "; ".join(filter(None, [errors.strip().replace("\n", "; "), trial.misplaced(resolved)]))


def verdict_npm(trial, node_modules):
    env = dict(os.environ, NODE_PATH=node_modules)
    _, output, errors = run(["node", os.path.join(HERE, "npm_load.js"), trial.path, MODULE],
                            env=env)
    loaded = json.loads(output)
    if loaded["refused"]:
        return "refuses: " + loaded["messages"]
    return trial.misplaced(loaded["resolved"])


PYSMI_BATCH = r"""
import json, os, sys
sys.path.insert(0, sys.argv[1])
import pysmi_load
from pysmi.codegen import JsonCodeGen
from pysmi.compiler import MibCompiler
from pysmi.parser.smi import parserFactory
from pysmi.reader import FileReader
from pysmi.writer import FileWriter
mib_dirs, work = sys.argv[2], sys.argv[3]
for path in sys.stdin:
    path = path.strip()
    verdict = {}
    try:
        compiled, message = pysmi_load.compile_module(path, mib_dirs, work, "ZZNAMES-MIB", True)
        if compiled is None:
            verdict["pysnmp"] = "refuses: " + message
        else:
            verdict["resolved"] = pysmi_load.load_module(compiled, "ZZNAMES-MIB")[0]
    except Exception as error:
        verdict["pysnmp"] = f"refuses: {type(error).__name__}: {str(error)[-200:]}"
    written = os.path.join(work, "json")
    os.makedirs(written, exist_ok=True)
    compiler = MibCompiler(parserFactory()(tempdir=""), JsonCodeGen(),
                           FileWriter(written).setOptions(suffix=".json"))
    compiler.addSources(FileReader(os.path.join(work, "source"), recursive=False),
                        FileReader(mib_dirs, recursive=False))
    try:
        status = compiler.compile("ZZNAMES-MIB", rebuild=True, genTexts=True, noDeps=True)
        status = status.get("ZZNAMES-MIB")
        if status != "compiled":
            verdict["json"] = f"fails: {getattr(status, 'error', status)}"
    except Exception as error:
        verdict["json"] = f"fails: {type(error).__name__}: {error}"
    print(json.dumps(verdict), flush=True)
"""


def measure(trials, args, python, tools):
    """The word of each of `tools` on every trial: a dict tool -> what it said, "" when silent."""
    pysmi = [{}] * len(trials)
    if {"pysnmp", "json"} & set(tools):
        done = subprocess.run([python, "-c", PYSMI_BATCH, HERE, args.mib_dirs,
                               os.path.join(args.work, "pysmi")],
                              input="".join(t.path + "\n" for t in trials),
                              capture_output=True, text=True, timeout=3600)
        pysmi = [json.loads(line) for line in done.stdout.splitlines()]
        if len(pysmi) != len(trials):
            sys.exit(f"pysmi batch stopped: {done.stderr[-2000:]}")
    verdicts = []
    for trial, verdict in zip(trials, pysmi):
        said = {}
        if "libsmi" in tools:
            said["libsmi"] = verdict_libsmi(trial, args.mib_dirs)
        if "net-snmp" in tools:
            said["net-snmp"] = verdict_net_snmp(trial, args.mib_dirs)
        if "pysnmp" in tools:
            said["pysnmp"] = verdict.get("pysnmp") or trial.misplaced(verdict["resolved"])
        if "json" in tools:
            said["json"] = verdict.get("json", "")
        if "npm" in tools:
            said["npm"] = verdict_npm(trial, args.node_modules)
        verdicts.append(said)
    return verdicts


ALL_TOOLS = ("libsmi", "net-snmp", "pysnmp", "json", "npm")


def measure_names(names, args, python, group=64):
    """smilint, which is quick, name by name; the other tools on groups of names, a group that
    draws a word split in halves until the names that draw it stand alone. Then every name any
    tool spoke of, alone in each tool."""
    work = args.work
    counter = iter(range(10 ** 9))

    def trials_of(batch, as_nodes):
        return Trial(os.path.join(work, f"t{next(counter)}"), batch, as_nodes)

    table = {}

    def note(trial, verdict):
        where = "node" if trial.as_nodes else "object"
        for tool, said in verdict.items():
            if said:
                table.setdefault(trial.names[0], {}).setdefault(tool, []).append(
                    f"{where}: {said[:200]}")

    singles = [trials_of([n], nodes) for n in names for nodes in (True, False)]
    for trial, verdict in zip(singles, measure(singles, args, python, ALL_TOOLS[:1])):
        note(trial, verdict)
    suspects = set()
    pending = [trials_of(names[i:i + group], nodes)
               for i in range(0, len(names), group) for nodes in (True, False)]
    while pending:
        split = []
        for trial, verdict in zip(pending, measure(pending, args, python, ALL_TOOLS[1:])):
            if not any(verdict.values()):
                continue
            if len(trial.names) == 1:
                suspects.add(trial.names[0])
                continue
            half = len(trial.names) // 2
            split += [trials_of(trial.names[:half], trial.as_nodes),
                      trials_of(trial.names[half:], trial.as_nodes)]
        pending = split
    trials = [trials_of([n], nodes) for n in sorted(suspects) for nodes in (True, False)]
    for trial, verdict in zip(trials, measure(trials, args, python, ALL_TOOLS[1:])):
        note(trial, verdict)
    return table


VERDICTS = ["Takes", "JsonFails", "Warns", "Refuses", "Misplaces"]  # from mildest


def verdict_of(said):
    """The table's word for what the tools said of one trial."""
    if any(text.startswith("misplaces") or "; misplaces" in text for text in said.values()):
        return "Misplaces"
    if any(text.startswith("refuses") for text in said.values()):
        return "Refuses"
    if said.get("libsmi") or said.get("net-snmp"):
        return "Warns"
    return "JsonFails" if said.get("json") else "Takes"


def table_rows(path):
    """(name, verdict as spelt, verdict in another case) of every TOOL_NAME row."""
    with open(path) as handle:
        text = handle.read()
    return re.findall(r'^TOOL_NAME\("(\w+)", (\w+), (\w+),', text, re.MULTILINE)


def other_spelling(name):
    """A descriptor that differs from the name only in case: Bits gives bits, bits gives bITS."""
    lowered = name[:1].lower() + name[1:]
    return lowered if lowered != name else other_case(name)


def check_table(rows, args, python):
    """Measures each row's name as spelt and in another case; the rows that the tools belie."""
    counter = iter(range(10 ** 9))
    asked = []  # (row, which, descriptor)
    for row in rows:
        name, exact, _ = row
        if re.fullmatch(r"[a-z][A-Za-z0-9]*", name):
            asked.append((row, "exact", name))
        asked.append((row, "other", other_spelling(name)))
    trials = [Trial(os.path.join(args.work, f"c{next(counter)}"), [descriptor], nodes)
              for _, _, descriptor in asked for nodes in (True, False)]
    verdicts = measure(trials, args, python, ALL_TOOLS)
    wrong = []
    for number, (row, which, descriptor) in enumerate(asked):
        pair = verdicts[2 * number:2 * number + 2]
        worst = max((verdict_of(said) for said in pair), key=VERDICTS.index)
        table = row[1] if which == "exact" else row[2]
        status = "ok" if worst == table else "DIFFERS"
        print(f"{status} {row[0]} as {descriptor}: tools {worst}, table {table}")
        if worst != table:
            for said, where in zip(pair, ("node", "object")):
                print(f"    {where}: " + "; ".join(f"{t}: {v[:200]}" for t, v in said.items() if v))
            wrong.append(row[0])
    return wrong


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mib-dirs", required=True, help="the SNMPv2 module texts")
    parser.add_argument("--node-modules", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--names", nargs="*", help="these names only (default: from the tools)")
    parser.add_argument("--check", metavar="FILE", help="re-prove the rows of dump/tool_names.def")
    parser.add_argument("--sample", type=int, default=0, help="with --check: this many rows")
    parser.add_argument("--seed", type=int, help="with --sample: which rows (default: new)")
    args = parser.parse_args()
    python = python_with("pysmi", "pysnmp")
    env = dict(os.environ, NODE_PATH=args.node_modules)
    if not (python and shutil.which("smilint") and shutil.which("snmptranslate")
            and shutil.which("node")
            and run(["node", "-e", "require.resolve('net-snmp')"], env=env)[0] == 0):
        print("SKIPPED: a tool is missing (smitools, snmp, python3-pysmi, node with net-snmp)")
        return SKIPPED
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    if args.check:
        rows = table_rows(args.check)
        if args.sample and args.sample < len(rows):
            seed = args.seed if args.seed is not None else random.randrange(10 ** 6)
            print(f"# {args.sample} of {len(rows)} rows, --seed {seed}")
            rows = random.Random(seed).sample(rows, args.sample)
        wrong = check_table(rows, args, python)
        print(f"{len(rows)} rows measured, {len(wrong)} differ from the table: {' '.join(wrong)}")
        return 1 if wrong else 0
    words = args.names or candidate_names(python, args.mib_dirs, os.path.join(args.work, "probe"))
    names = sorted({form for word in words for form in descriptor_forms(word)})
    print(f"# {len(words)} words, {len(names)} descriptors", file=sys.stderr)
    table = measure_names(names, args, python)
    for name in sorted(table):
        said = " | ".join(f"{tool}: {' / '.join(sorted(v))}" for tool, v in table[name].items())
        print(f"{name}\t{said}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
