// The travix-check command: options, then every file in turn, then the exit status.
#pragma once

#include "definition_walk.h"

#include <cstdio>

// 0: no error; 1: an error (or, with --werror, a warning); 2: a file could not be read or the
// command line is wrong. Findings go to `out`, trouble with files and options to `err`. Each
// file is walked by `walk`.
int runCheckCommand(int argc, char** argv, std::FILE* out, std::FILE* err,
                    const DefinitionWalk& walk = CheckerWalk);
