#!/usr/bin/env python3
"""Compiles one MIB file with pysmi into pysnmp code and loads that with pysnmp; prints JSON.

Usage: pysmi_load.py MIB_FILE MIB_DIR WORK_DIR [MODULE [strict]]

MODULE is the module's name (ZORVEN, travix's, by default); "strict" compiles it with pysmi's SMIv2
parser instead of the one that also takes SMIv1 forms. pysmi reads only the MIB file and MIB_DIR (which holds RFC1155-SMI and the SNMPv2 modules its
code generator wants): no network source and no borrowing of precompiled modules. The modules
pysnmp ships itself are stubbed, as pysmi's own command does, so only the module under test is
written.
"""

import json
import os
import shutil
import sys

from pysmi.codegen import PySnmpCodeGen
from pysmi.compiler import MibCompiler
from pysmi.parser import SmiV1CompatParser
from pysmi.parser.smi import parserFactory
from pysmi.reader import FileReader
from pysmi.searcher import StubSearcher
from pysmi.writer import PyFileWriter
from pysnmp.smi import builder

MODULE = "ZORVEN"


def compile_module(mib_file, mib_dir, work, module=MODULE, strict=False):
    sources = os.path.join(work, "source")
    compiled = os.path.join(work, "compiled")
    for folder in (sources, compiled):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    # pysmi finds a module by its name, so the file is given that name.
    shutil.copyfile(mib_file, os.path.join(sources, module))
    parser = parserFactory()(tempdir="") if strict else SmiV1CompatParser(tempdir="")
    compiler = MibCompiler(parser, PySnmpCodeGen(),
                           PyFileWriter(compiled).setOptions(pyCompile=False))
    compiler.addSources(FileReader(sources, recursive=False), FileReader(mib_dir, recursive=False))
    compiler.addSearchers(StubSearcher(*PySnmpCodeGen.baseMibs))
    results = compiler.compile(module, rebuild=True, genTexts=False)
    status = results.get(module)
    if status != "compiled":
        return None, f"pysmi: {module} {status}: {getattr(status, 'error', '')}"
    return compiled, f"pysmi: {module} compiled"


def load_module(compiled, module=MODULE):
    mib_builder = builder.MibBuilder()
    # The compiled folder first, so no module of the same name elsewhere is taken instead.
    mib_builder.setMibSources(builder.DirMibSource(compiled), *mib_builder.getMibSources())
    mib_builder.loadModules(module)
    resolved, typed = {}, []
    for symbol, value in mib_builder.mibSymbols[module].items():
        if not hasattr(value, "getName") or not hasattr(value, "getLabel"):
            continue
        name = value.getLabel() or symbol
        resolved[name] = ".".join(str(arc) for arc in value.getName())
        if hasattr(value, "getSyntax") and value.getSyntax() is not None:
            typed.append(name)
    return resolved, typed


def main():
    mib_file, mib_dir, work = sys.argv[1:4]
    module = sys.argv[4] if len(sys.argv) > 4 else MODULE
    strict = len(sys.argv) > 5 and sys.argv[5] == "strict"
    compiled, message = compile_module(mib_file, mib_dir, work, module, strict)
    result = {"refused": True, "messages": message, "resolved": {}, "typed": []}
    if compiled is not None:
        try:
            result["resolved"], result["typed"] = load_module(compiled, module)
            result["refused"] = False
        except Exception as error:  # whatever pysnmp raises is the finding
            result["messages"] += f"\npysnmp: {type(error).__name__}: {error}"
    print(json.dumps(result))


if __name__ == "__main__":
    main()
