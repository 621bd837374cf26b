#!/usr/bin/env python3
"""Compiles one MIB module with pysmi's strict SMIv2 parser into pysmi's JSON document; prints it.

Usage: pysmi_json.py MIB_FILE MIB_DIR WORK_DIR MODULE

As mibdump --destination-format json --generate-mib-texts does, from local sources only: the MIB
file and MIB_DIR (the SNMPv2 modules its imports name).
"""

import os
import shutil
import sys

from pysmi.codegen import JsonCodeGen
from pysmi.compiler import MibCompiler
from pysmi.parser.smi import parserFactory
from pysmi.reader import FileReader
from pysmi.writer import FileWriter


def compile_json(mib_file, mib_dir, work, module):
    """Writes the module's JSON document into WORK/json; "" when pysmi did, else what it said."""
    sources = os.path.join(work, "json-source")
    written = os.path.join(work, "json")
    for folder in (sources, written):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    shutil.copyfile(mib_file, os.path.join(sources, module))
    compiler = MibCompiler(parserFactory()(tempdir=""), JsonCodeGen(),
                           FileWriter(written).setOptions(suffix=".json"))
    compiler.addSources(FileReader(sources, recursive=False), FileReader(mib_dir, recursive=False))
    status = compiler.compile(module, rebuild=True, genTexts=True, noDeps=True).get(module)
    return "" if status == "compiled" else f"{status}: {getattr(status, 'error', '')}"


def main():
    mib_file, mib_dir, work, module = sys.argv[1:5]
    trouble = compile_json(mib_file, mib_dir, work, module)
    if trouble:
        sys.exit(f"pysmi: {module} {trouble}")
    with open(os.path.join(work, "json", module + ".json")) as handle:
        sys.stdout.write(handle.read())


if __name__ == "__main__":
    main()
