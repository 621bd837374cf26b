// The OID tree of a definition file, as the page draws it: every header node, node and object
// that travix's placement writes, with its parent, its record's line, its type and its OID.
#pragma once

#include <cstdio>

// Walks the definition file open for reading in `definitions` and writes the tree into `out` as
// one JSON document:
//   {"items": [[PARENT, LINE, "LETTER", "SYNTAX", "NAME", "OID"], ...], "complete": true}
// PARENT is the index of the item's parent in the list, -1 for the enterprise node; LETTER and
// SYNTAX are empty for nodes. "complete" is false when memory ran out and the list stops short.
// False when the file could not be read to its end or `out` could not be written.
bool writeTreeListing(std::FILE* definitions, std::FILE* out);
