// Who walks the definition file for travix-check's and travix-dump's commands: the checker's walk
// over the open file, or a caller's own, which hands over what a walk it already did found (the
// page shows the findings, the module and the tree from one walk of each edit).
#pragma once

#include "definition_check.h"
#include "placed_tree.h"

#include <cstdio>

struct DefinitionWalk {
    // Tells `sink` the file's findings and, when `tree` is given, fills it with what travix
    // places; errno is the read's error when the result is ReadFailed.
    CheckResult (*walk)(void* context, std::FILE* file, FindingSink& sink, PlacedTree* tree);
    void* context;
};

// The checker's walk over `file`, travix's console text dropped.
CheckResult walkDefinitionFile(void* context, std::FILE* file, FindingSink& sink, PlacedTree* tree);

constexpr DefinitionWalk CheckerWalk{walkDefinitionFile, nullptr};
