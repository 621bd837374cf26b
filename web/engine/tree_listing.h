// The OID tree of a definition file, as the page draws it: every header node, node and object of
// the MIB travix wrote from it, with its parent, its record's line, its type and its OID.
#pragma once

#include <cstddef>
#include <cstdio>

// Walks the definition file open for reading in `definitions`, whose MIB travix wrote as the
// `mibLength` bytes at `mib`, and writes the tree into `out` as one JSON document:
//   {"items": [[PARENT, LINE, "LETTER", "SYNTAX", "NAME", "OID", NUMBER], ...], "complete": true}
// PARENT is the index of the item's parent in the list, -1 for the enterprise node; LETTER and
// SYNTAX are empty for nodes. NUMBER is the number an object's record ends with, which travix
// reads and does not use (the arc comes from the order of the records); null for nodes. The items
// are the MIB's, in its order: the walk goes on past a line where travix stops, and what it places
// from there on is not in the tree. "complete" is false when memory ran out or the walk and the MIB
// name different items, and the list stops short. False when the file could not be read to its end
// or `out` could not be written.
bool writeTreeListing(std::FILE* definitions, const char* mib, std::size_t mibLength,
                      std::FILE* out);
