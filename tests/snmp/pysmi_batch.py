#!/usr/bin/env python3
"""pysmi_load.py and pysmi_json.py for many modules in one interpreter: pysmi and pysnmp start once.

Usage: pysmi_batch.py MIB_DIR WORK_DIR < lines of "MIB_FILE<TAB>MODULE"

Prints one JSON line a module: refused and messages (pysmi's strict parser and PySnmp code, then
pysnmp loading it), resolved and typed (name -> OID as pysnmp holds it), and json: "" when pysmi
writes its JSON document of the module, else what it said.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pysmi_json  # noqa: E402
import pysmi_load  # noqa: E402


def main():
    mib_dir, work = sys.argv[1:3]
    for number, line in enumerate(sys.stdin):
        mib_file, module = line.rstrip("\n").split("\t")
        folder = os.path.join(work, str(number))
        result = {"refused": True, "messages": "", "resolved": {}, "typed": [], "json": ""}
        try:
            compiled, result["messages"] = pysmi_load.compile_module(mib_file, mib_dir, folder,
                                                                     module, True)
            if compiled is not None:
                result["resolved"], result["typed"] = pysmi_load.load_module(compiled, module)
                result["refused"] = False
        except Exception as error:  # whatever pysmi or pysnmp raises is the finding
            result["messages"] += f"\npysnmp: {type(error).__name__}: {error}"
        try:
            result["json"] = pysmi_json.compile_json(mib_file, mib_dir, folder, module)
        except Exception as error:
            result["json"] = f"{type(error).__name__}: {error}"
        print(json.dumps(result), flush=True)


if __name__ == "__main__":
    main()
