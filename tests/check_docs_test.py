#!/usr/bin/env python3
"""Every check of the table (check/checks.def) is told in its program's page in docs/ (checks.md
for travix-check, dump.md for travix-dump) and in its manual page, and no page names a check the
table lacks: the help, the SARIF rules and the docs all follow the one table.

Usage: check_docs_test.py SOURCE_DIR
"""

import os
import re
import sys


def main():
    root = sys.argv[1]
    with open(os.path.join(root, "check", "checks.def")) as handle:
        table = handle.read()
    rows = re.findall(r'^(CHECK|DUMP_CHECK)\(\w+, "([a-z0-9-]+)"', table, re.MULTILINE)
    docs = {"travix-check": "checks.md", "travix-dump": "dump.md"}
    texts, pages = {}, {}
    for program, doc in docs.items():
        with open(os.path.join(root, "docs", doc)) as handle:
            texts[program] = handle.read()
        with open(os.path.join(root, "docs", program + ".1")) as handle:
            pages[program] = handle.read().replace("\\-", "-")
    failures = []
    for kind, name in rows:
        program = "travix-check" if kind == "CHECK" else "travix-dump"
        if f"| `{name}`" not in texts[program]:
            failures.append(f"docs/{docs[program]} has no table row for {name}")
        if not re.search(rf"^\.B {re.escape(name)}$", pages[program], re.MULTILINE):
            failures.append(f"docs/{program}.1 does not tell {name}")
    names = {name for _, name in rows}
    # The pages' tables of checks: rows that start with a hyphenated name in backquotes. The
    # README keeps no table of checks, so a row there would be one that nothing holds to this.
    for doc in ["README.md"] + ["docs/" + doc for doc in docs.values()]:
        with open(os.path.join(root, doc)) as handle:
            text = handle.read()
        told = set(re.findall(r"^\| `([a-z0-9]+(?:-[a-z0-9]+)+|counter64)`", text, re.MULTILINE))
        for name in sorted(told - names):
            failures.append(f"{doc} tells a check the table lacks: {name}")
    for failure in failures:
        print("FAIL: " + failure)
    print(f"{len(rows)} checks; {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
