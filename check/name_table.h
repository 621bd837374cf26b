// Every name a module defines, found again by its first definition in the walk's placed tree, for
// finding repeats.
#pragma once

#include "placed_tree.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

enum class NameKind : std::uint8_t {
    Imported, // a name the module imports, defined before any line of the file
    Header,   // one of the four header nodes
    Node,
    Object,
};

struct NameDefinition {
    NameKind kind;
    SourcePlace place;
};

// Past this many names the table takes no more: memory stays bounded whatever the file. The
// module's one imported name counts among them.
constexpr std::size_t MaxDefinedNames = std::size_t{1} << 22;

// The names as open addressing over the tree's entries: a slot holds the entry that first defined
// a name, a few bits of the name's hash and how far past the record's start the name starts (the
// dots its path starts with), so that the table keeps no name a second time. The standard library's
// node-based sets take four times the memory and three cache misses a lookup, where a slot takes
// one.
struct NameTable {
    std::vector<std::uint64_t> slots; // 0: empty; else as name_table.cpp packs it
    int slotBits = 0;                 // there are 2 to this power slots
    std::size_t count = 0;            // names defined, the imported one included
    // The places of names whose entry keeps its line or column at its most: a line millions of
    // characters long may hold records.
    std::unordered_map<std::uint32_t, SourcePlace> farPlaces;
};

void startNameTable(NameTable& table);

// The hash a name is looked up by, of its first 255 bytes at most.
std::uint64_t hashName(const char* name, std::size_t length);

// Starts loading the slot `hash` leads to, so that other work can go on while it comes: the
// table is far larger than any cache, and each name costs one slot read from memory.
void prefetchSlot(const NameTable& table, std::uint64_t hash);

// Whether `name`, whose hash is `hash`, is defined in `tree` already; if so, `first` tells by
// what and where.
bool findName(const NameTable& table, const PlacedTree& tree, const char* name, std::size_t length,
              std::uint64_t hash, NameDefinition& first);

// Defines the name whose hash is `hash`, not defined yet, at `place`, by the tree's entry `entry`
// (NoPlacedEntry: the tree took none), which was recorded at `entryPlace`; false when the table is
// full or there is no entry.
bool keepName(NameTable& table, std::uint64_t hash, std::uint32_t entry, SourcePlace entryPlace,
              SourcePlace place);
