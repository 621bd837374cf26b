// Released OIDs keep their meaning: every node and object of a baseline (an earlier definition
// file, a MIB travix wrote from one, or the strict module travix-dump wrote) must have its OID
// still, and no OID of it may name another. New names at new OIDs are fine.
#pragma once

#include "findings.h"
#include "placed_tree.h"

#include <string>

enum class BaselineOutcome { Compared, OtherDevice, OutOfMemory };

// Reports to `sink` (the file being checked) every released name of `released` whose OID in
// `current` names something else or nothing, and every released OID given to another name, each
// with a note at the released definition in `releasedPath`. Records inserted before released ones
// are one finding, at the first of them. Where the version or build differs, the OIDs below the
// build node are compared, and a note says so. OtherDevice, with `why` set and nothing reported:
// the enterprise or unit of the two differ, by name or number, so no OID can be compared.
BaselineOutcome compareWithBaseline(const PlacedTree& released, const char* releasedPath,
                                    const PlacedTree& current, FindingSink& sink, std::string& why);
