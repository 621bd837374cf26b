// The OID tree of a definition file, as the page draws it: every header node, node and object of
// the MIB travix writes from it, with its parent, its record's line, its type and its OID.
#pragma once

#include "../../check/annotations.h"
#include "../../check/placed_tree.h"

#include <cstdio>

// Writes the tree the walk placed into `out` as one JSON document:
//   {"items": [[PARENT, LINE, "LETTER", "SYNTAX", "NAME", "OID", NUMBER, ANNOTATED], ...],
//    "complete": true, "stop": null, "leftOut": 0}
// PARENT is the index of the item's parent in the list, -1 for the enterprise node; LETTER and
// SYNTAX are empty for nodes. NUMBER is the number an object's record ends with, which travix
// reads and does not use (the arc comes from the order of the records); null for nodes. ANNOTATED
// is null, or what `annotations` give the item in the strict module: for an object
// {"syntax": .., "access": .., "units": .., "description": ..} (SYNTAX on one line, units and
// description only when given), for a node {"description": ..}. The items
// are those travix's MIB holds, in its order. "stop" is where travix stops reading the records,
// {"line": L, "column": C}, or null; "leftOut" counts the nodes and objects the file places after
// it, which travix's MIB does not hold; "complete" is false when there are such (the tree is cut
// short). `annotations` may be null. False when `out` could not be written.
bool writeTreeListing(const PlacedTree& tree, const Annotations* annotations, std::FILE* out);
