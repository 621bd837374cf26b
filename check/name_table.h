// Every name a module defines, with the place of its first definition, for finding repeats.
#pragma once

#include "findings.h"

#include <cstddef>
#include <cstdint>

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

// Past this many names the table takes no more: memory stays bounded whatever the file.
constexpr std::size_t MaxDefinedNames = std::size_t{1} << 22;

// An open-addressing table of names. Each name is kept once, with its first definition, in
// blocks that are filled in turn and never moved; a slot holds a name's place in the blocks and
// a few bits of its hash. All of it allocated, and given back by freeNameTable.
struct NameTable {
    std::uint64_t* slots; // 0: empty; else a tag and a block offset (name_table.cpp)
    int slotBits;         // there are 2 to this power slots
    std::size_t count;
    char** blocks;
    std::size_t blockCount;
    std::size_t blockCapacity; // room in `blocks`
    std::size_t blockUsed;     // bytes used in the last block
};

enum class Definition {
    New,    // the name was not defined before; now it is
    Repeat, // the name was defined before: `first` tells where
    NoRoom, // the name is new, but the table is full or memory ran out: it was not added
};

// Starts an empty table; false when memory ran out.
bool startNameTable(NameTable& table);
void freeNameTable(NameTable& table);

// The hash a name is looked up by. Names longer than 255 bytes are taken as their first 255.
std::uint64_t hashName(const char* name, std::size_t length);

// Starts loading the slot `hash` leads to, so that other work can go on while it comes: the
// table is far larger than any cache, and each name costs one slot read from memory.
void prefetchSlot(const NameTable& table, std::uint64_t hash);

// Defines `name`, whose hash is `hash`, as `definition` unless it is defined already.
Definition defineName(NameTable& table, const char* name, std::size_t length, std::uint64_t hash,
                      const NameDefinition& definition, NameDefinition& first);
