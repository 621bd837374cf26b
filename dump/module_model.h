// The module travix-dump writes: every node and object travix places, with its SMIv2 descriptor,
// its arc and its parent, in the order travix writes them.
#pragma once

#include "../check/findings.h"
#include "../mib/run_state.h"

#include <cstddef>
#include <cstdint>

enum class ItemKind : std::uint8_t {
    Header,      // the enterprise, unit, version and build nodes, in that order
    Node,        // an intermediate node of a path
    Object,      // an object, with a type letter that has a SYNTAX
    Conformance, // the node that holds the group and the compliance statement
    Group,
    Compliance,
};

constexpr std::uint32_t NoParent = 0xffffffffu; // the enterprise node hangs under `enterprises`

struct ModuleItem {
    std::uint32_t parent; // index of the parent item
    std::int32_t arc;
    std::size_t descriptorAt; // in the module's text
    std::size_t pathAt;       // the record's path (objects) or name (header nodes), in the text
    std::uint32_t descriptorLength;
    std::uint32_t pathLength;
    std::uint64_t line; // where it is defined
    std::uint64_t column;
    ItemKind kind;
    char typeLetter; // objects
};

// Items and their text, in blocks grown with realloc; everything given back by freeModule.
struct DumpModule {
    HeaderValues header;
    ModuleItem* items;
    std::size_t itemCount;
    std::size_t itemCapacity;
    char* text;
    std::size_t textUsed;
    std::size_t textCapacity;
    std::uint32_t open[PathTableLevels]; // the item open at each depth; depth 0 the build node
    std::size_t objectCount;
    bool outOfMemory;
    const char* prefix; // put before every descriptor (-p), may be empty
    std::size_t prefixLength;
};

void startModule(DumpModule& module, const char* prefix);
void freeModule(DumpModule& module);

// Adds an item whose descriptor is made from `name` (a travix name: words joined by hyphens) and
// whose path text is `path`; returns its index, or NoParent when memory ran out.
std::uint32_t addItem(DumpModule& module, ItemKind kind, std::uint32_t parent, std::int32_t arc,
                      const char* name, std::size_t nameLength, const char* path,
                      std::size_t pathLength, SourcePlace place, char typeLetter);

inline const char* descriptorOf(const DumpModule& module, const ModuleItem& item) {
    return module.text + item.descriptorAt;
}

inline const char* pathOf(const DumpModule& module, const ModuleItem& item) {
    return module.text + item.pathAt;
}

// The index of the build node once the header is complete: the module's identity.
constexpr std::uint32_t BuildItem = 3;
