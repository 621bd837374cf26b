// The names records define: held to the SMI descriptor rules and to the names defined before.
#pragma once

#include "check_state.h"

// Checks the name of the header record `record`, just accepted from the piece, and defines it.
void checkHeaderName(Check& check, HeaderRecord record);

// Checks the name of the node or object placement wrote for the record being placed, and
// defines it.
void checkPlacedName(Check& check, const PlacedItem& item);

// Keeps the name the last check found new by the tree's entry `entry`, just recorded for it at
// `entryPlace` (or NoPlacedEntry, when the tree took none: then there is no room for it).
void keepDefinedName(Check& check, std::uint32_t entry, SourcePlace entryPlace);
