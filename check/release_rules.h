// What a new revision may not change in a released object (RFC 2578, section 10): its type
// letter, held to the baseline's records, and its access, named numbers, range or size, status
// and units, held to the released annotations file. Each is an error where it changed, with a
// note at the release's line.
#pragma once

#include "annotations.h"
#include "findings.h"
#include "placed_tree.h"

#include <cstdio>
#include <string>

// Reports every released object at the same OID whose type letter now gives another base type (c,
// i and l write one SYNTAX in either module, b and s another, q a third), at its record, with a
// note at the released record in `releasedPath`. A baseline that is a MIB holds no letters:
// nothing is compared.
void checkReleasedTypes(const PlacedTree& released, const char* releasedPath,
                        const PlacedTree& current, FindingSink& sink);

// The annotations file of the release, as given, and what it says.
struct ReleasedAnnotations {
    const char* path = nullptr;
    Annotations annotations;
};

// Reads the released annotations file `path`; false, after saying why on `err` after "`program`: ",
// when it cannot be read or is not TOML (a release checked against nothing would pass).
bool readReleasedAnnotations(const char* program, const char* path, ReleasedAnnotations& released,
                             std::FILE* err);

// Reports what the annotations file `path` (its text `text`, read into `current`) changes of
// each object the released annotations describe: at the key that changed it, at the object's table
// when the key is gone, or at its record when the table is.
void checkReleasedAnnotations(const ReleasedAnnotations& released, const Annotations& current,
                              const PlacedTree& tree, const char* path, const std::string& text,
                              FindingSink& sink);
