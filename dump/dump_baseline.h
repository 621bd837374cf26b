// travix-dump --baseline: a module that moves a released OID is refused, with the findings
// travix-check gives, and nothing is written.
#pragma once

#include "../check/definition_check.h"
#include "../check/placed_tree.h"
#include "module_model.h"

#include <cstdio>

struct DumpBaseline {
    const char* path;    // as given; "-" for standard input
    const char* shown;   // as findings name it
    PlacedTree released; // the baseline's nodes and objects
};

// Reads the baseline at `path`; false, after saying why on `err`, when it cannot be read.
bool startDumpBaseline(DumpBaseline& baseline, const char* path, std::FILE* console,
                       std::FILE* err);
void freeDumpBaseline(DumpBaseline& baseline);

enum class BaselineVerdict { Kept, Moved, Trouble };

// Compares the walked file's tree, `current`, with the baseline, reporting to `sink` as
// travix-check does (its warnings shown too: a rename holds for the strict module as well).
// Trouble, said on `err`: the file is of another device, or memory ran out.
BaselineVerdict compareDumpBaseline(DumpBaseline& baseline, const PlacedTree& current,
                                    FindingSink& sink, const char* definitionPath, std::FILE* err);

// Marks, in `module.released`, the entries whose OID below the build node the baseline has: once
// the comparison found every released OID kept, these are the released ones.
void markReleased(const DumpBaseline& baseline, DumpModule& module);
