// Which placed entry a position in the document stands on.
#pragma once

#include "protocol.h"

#include <cstdint>

// The entry of the record on travix's line `line` (from 1) that `byte` (an offset into the
// document) is on: the node of the path component under it, else the record's object or header
// node, else the last node the record placed. NoPlacedEntry when the line placed nothing.
std::uint32_t entryAt(const DocumentView& view, std::uint64_t line, std::size_t byte);

// The entries the record on `line` placed: [first, last), empty when none.
void entriesOnLine(const PlacedTree& tree, std::uint64_t line, std::uint32_t& first,
                   std::uint32_t& last);
