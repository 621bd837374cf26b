// Placing an object record with travix's own placement, and what its outcome comes to.
#pragma once

#include "check_state.h"

// Places the object record whose path the scan took as `path`.
void placeRecord(Check& check, const ScannedWord& path, char typeLetter, std::int32_t number);

// Told by placement what it wrote for the record being placed (PlacementListener::placed): the
// checks first, then whoever observes the walk.
void placedInWalk(void* context, const PlacedItem& item);
