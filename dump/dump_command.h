// The travix-dump command: options, the check and collection of the module, then one writer.
#pragma once

#include "../check/definition_walk.h"

#include <cstdio>

// 0: written; 1: the file cannot give a strict module (findings on `err`); 2: the command line is
// wrong, or a file cannot be read or written. The output goes to `out` unless -o names a file.
// The file is walked by `walk`, which fills the module's placed tree.
int runDumpCommand(int argc, char** argv, std::FILE* out, std::FILE* err,
                   const DefinitionWalk& walk = CheckerWalk);
