// The travix-dump command: options, the check and collection of the module, then one writer.
#pragma once

#include <cstdio>

// 0: written; 1: the file cannot give a strict module (findings on `err`); 2: the command line is
// wrong, or a file cannot be read or written. The output goes to `out` unless -o names a file.
int runDumpCommand(int argc, char** argv, std::FILE* out, std::FILE* err);
