// travix-dump --baseline: a module that moves a released OID is refused, with the findings
// travix-check gives, and nothing is written.
#pragma once

#include "../check/definition_check.h"
#include "../check/oid_list.h"

#include <cstdio>

struct DumpBaseline {
    const char* path;     // as given; "-" for standard input
    const char* shown;    // as findings name it
    OidList released;     // the baseline's OIDs
    OidList current;      // the definition file's, as the walk places them
    WalkObserver pair[2]; // the module's collector and the OID list's, told in turn
};

// Reads the baseline at `path`; false, after saying why on `err`, when it cannot be read.
bool startDumpBaseline(DumpBaseline& baseline, const char* path, std::FILE* console,
                       std::FILE* err);
void freeDumpBaseline(DumpBaseline& baseline);

// An observer that tells `module` and the baseline's list of current OIDs what the walk takes.
WalkObserver alsoListOids(DumpBaseline& baseline, const WalkObserver& module);

enum class BaselineVerdict { Kept, Moved, Trouble };

// Compares the walked file with the baseline, reporting to `sink` as travix-check does (its
// warnings shown too: a rename holds for the strict module as well). Trouble, said on `err`:
// the file is of another device, or memory ran out.
BaselineVerdict compareDumpBaseline(DumpBaseline& baseline, FindingSink& sink,
                                    const char* definitionPath, std::FILE* err);
