// Every name a module defines, with the place of its first definition, for finding repeats.
#pragma once

#include "findings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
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

// Past this many names the table takes no more: memory stays bounded whatever the file.
constexpr std::size_t MaxDefinedNames = std::size_t{1} << 22;

// An open-addressing table of names. Each name is kept once, with its first definition, in
// blocks that are filled in turn and never moved; a slot holds a name's place in the blocks and
// a few bits of its hash.
struct NameTable {
    std::vector<std::uint64_t> slots; // 0: empty; else a tag and a block offset (name_table.cpp)
    std::size_t count;
    std::vector<std::unique_ptr<char[]>> blocks;
    std::size_t blockUsed; // bytes used in the last block
};

enum class Definition {
    New,    // the name was not defined before; now it is
    Repeat, // the name was defined before: `first` tells where
    NoRoom, // the name is new, but the table is full: it was not added
};

void clearNameTable(NameTable& table);

// Defines `name` (at most 255 bytes) as `definition` unless it is defined already.
Definition defineName(NameTable& table, const char* name, std::size_t length,
                      const NameDefinition& definition, NameDefinition& first);

// Finds the first definition of `name`; false when it has none.
bool findName(const NameTable& table, const char* name, std::size_t length, NameDefinition& first);
