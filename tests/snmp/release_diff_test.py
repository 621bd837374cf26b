#!/usr/bin/env python3
"""Proves that travix-dump's module of a release and that of the next, which only adds records,
differ as RFC 2578 section 10 and RFC 2580 allow: libsmi's smidiff reports nothing but additions.

releases/ holds a released definition file and its annotations (release-1) and the next release
(release-2): records added after the released ones of their subtree, which moves every later line,
and a new subtree; a revision added to the annotations. The released module is written from
release-1; the next with --baseline release-1.def. smidiff between the two must give only lines
saying something was added, and smilint -l 9 must be silent on the new module. As a control, the
next module written without --baseline must draw smidiff's complaint that the released group got
new members (so the test would see the fault it guards against).

With the real SNMPv2 module texts (npm's net-snmp, --node-modules) the annotation files are used
whole; with only the stand-ins (--mib-dirs, whose SNMPv2-TC is empty) each is cut to its [module]
table, whose revisions date the modules. Without smidiff the test exits 77 (skipped).

Usage: release_diff_test.py --dump DUMP --mib-dirs DIR [--node-modules DIR] --work DIR RELEASES
"""

import argparse
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from snmp_tools import run  # noqa: E402

SKIPPED = 77
# What smidiff says of an addition; anything else it says is a change a revision may not make.
ADDITION = re.compile(r"^\S+:\d+ warning: (revision `[^']*' added|\w+ `\w+' has been added)$")


def module_table_only(toml_path, out_path):
    """The annotations file up to its first table that is not [module] or a revision of it."""
    kept = []
    with open(toml_path, encoding="utf-8") as handle:
        for line in handle:
            if line.startswith("[") and not line.startswith(("[module]", "[[module.revision]]")):
                break
            kept.append(line)
    with open(out_path, "w", encoding="utf-8") as handle:
        handle.writelines(kept)


def dump(args, work, name, definition, annotations, baseline=None):
    out = os.path.join(work, name)
    command = [args.dump, "--annotations", annotations, "-o", out]
    if baseline:
        command += ["--baseline", baseline]
    status, _, errors = run(command + [definition])
    if status != 0:
        sys.exit(f"FAIL: travix-dump {' '.join(command[1:])} {definition}: status {status}\n"
                 f"{errors}")
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dump", required=True)
    parser.add_argument("--mib-dirs", required=True, help="the stand-in SNMPv2 module texts")
    parser.add_argument("--node-modules", default="")
    parser.add_argument("--work", required=True)
    parser.add_argument("releases")
    args = parser.parse_args()
    if shutil.which("smidiff") is None or shutil.which("smilint") is None:
        print("SKIPPED: libsmi's smidiff is not installed (Debian package smitools)")
        return SKIPPED

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    real = os.path.join(args.node_modules, "net-snmp", "lib", "mibs")
    whole = os.path.isfile(os.path.join(real, "SNMPv2-TC.mib"))
    mib_dirs = real if whole else args.mib_dirs
    print(f"module texts: {mib_dirs}" + ("" if whole else " (annotations cut to [module])"))
    files = {}
    for release in ("release-1", "release-2"):
        files[release + ".def"] = os.path.join(args.releases, release + ".def")
        toml = os.path.join(args.releases, release + ".toml")
        if not whole:
            cut = os.path.join(args.work, release + ".toml")
            module_table_only(toml, cut)
            toml = cut
        files[release + ".toml"] = toml

    released = dump(args, args.work, "release-1.mib", files["release-1.def"],
                    files["release-1.toml"])
    following = dump(args, args.work, "release-2.mib", files["release-2.def"],
                     files["release-2.toml"], baseline=files["release-1.def"])
    unguarded = dump(args, args.work, "release-2-unguarded.mib", files["release-2.def"],
                     files["release-2.toml"])
    env = dict(os.environ, SMIPATH=mib_dirs)
    failures = []

    _, output, errors = run(["smilint", "-l", "9", following], env=env)
    failures += [f"smilint: {line}" for line in (output + errors).splitlines() if line.strip()]

    _, output, errors = run(["smidiff", released, following], env=env)
    lines = [line for line in (output + errors).splitlines() if line.strip()]
    added = [line for line in lines if ADDITION.match(line)]
    failures += [f"smidiff, not an addition: {line}" for line in lines if not ADDITION.match(line)]
    for wanted in ("scalar `sysServices' has been added", "group `bldAddedGroup' has been added",
                   "compliance `bldAddedCompliance' has been added", "revision `2026-06-01"):
        if not any(wanted in line for line in added):
            failures.append(f"smidiff does not report: {wanted}")

    _, output, errors = run(["smidiff", released, unguarded], env=env)
    if "added to group `bldObjectsGroup'" not in output + errors:
        failures.append("without --baseline, smidiff no longer sees the released group grow: "
                        "the control shows nothing")

    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        return 1
    print(f"smidiff between the releases: {len(added)} additions, nothing else")
    return 0


if __name__ == "__main__":
    sys.exit(main())
