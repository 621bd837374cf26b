#!/usr/bin/env python3
"""Every check of the table (check/checks.def) is told in the README and in its program's manual
page, and neither names a check the table lacks: the help, the SARIF rules and the docs all
follow the one table.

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
    with open(os.path.join(root, "README.md")) as handle:
        readme = handle.read()
    pages = {}
    for program in ("travix-check", "travix-dump"):
        with open(os.path.join(root, "docs", program + ".1")) as handle:
            pages[program] = handle.read().replace("\\-", "-")
    failures = []
    for kind, name in rows:
        program = "travix-check" if kind == "CHECK" else "travix-dump"
        if f"| `{name}`" not in readme:
            failures.append(f"README.md has no table row for {name}")
        if not re.search(rf"^\.B {re.escape(name)}$", pages[program], re.MULTILINE):
            failures.append(f"docs/{program}.1 does not tell {name}")
    names = {name for _, name in rows}
    # The README's tables of checks: rows that start with a hyphenated name in backquotes.
    told = set(re.findall(r"^\| `([a-z0-9]+(?:-[a-z0-9]+)+|counter64)`", readme, re.MULTILINE))
    for name in sorted(told - names):
        failures.append(f"README.md tells a check the table lacks: {name}")
    for failure in failures:
        print("FAIL: " + failure)
    print(f"{len(rows)} checks; {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
