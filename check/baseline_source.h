// A baseline as given on a command line: a named file, a pipe (<(git show v1:pdu.def)) or "-",
// standard input; read whole, once, then told apart by its first bytes: a definition file, a MIB
// travix wrote, or a strict module travix-dump wrote.
#pragma once

#include "placed_tree.h"

#include <cstdio>

// Lists the released OIDs of the baseline `path` in `released`. A definition file is walked as
// travix reads it; its own findings are not the caller's and go to `console`, read by nobody.
// On trouble says why on `err`, after "`program`: ", and returns false.
bool readBaseline(const char* program, const char* path, PlacedTree& released, std::FILE* console,
                  std::FILE* err);
