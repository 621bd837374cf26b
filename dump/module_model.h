// The module travix-dump writes: every node and object travix places, with its arc and its
// parent, in the order travix writes them. Descriptors are made from the names when needed.
#pragma once

#include "../check/findings.h"
#include "../mib/run_state.h"
#include "descriptors.h"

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
    // What names it: an object's record path ("if_table.if_entry.index"), the part of that path
    // a node stands for ("if_table"), a header name, or the conformance statements' own names
    // ("bld-conformance"). Dots, underscores and hyphens all part words of the descriptor.
    const char* name;
    std::uint64_t line;   // where it is defined; 0 for the conformance statements
    std::uint32_t parent; // index of the parent item
    std::int32_t arc;
    std::uint16_t nameLength;
    // A record travix-check passes starts within its line's first 82 characters (a longer line is
    // an error), so its column always fits; a larger one is kept as MaxItemColumn.
    std::uint16_t column;
    ItemKind kind;
    char typeLetter; // objects
};

constexpr std::uint16_t MaxItemColumn = 0xffff;

// Items and their names live in blocks that never move, so that growing costs no copy and no
// spare room beyond the last block; everything is given back by freeModule.
constexpr std::size_t ItemBlockBits = 14;
constexpr std::size_t ItemBlockSize = std::size_t{1} << ItemBlockBits;
constexpr std::size_t TextBlockSize = 1 << 20;

struct DumpModule {
    HeaderValues header;
    ModuleItem** itemBlocks;
    std::size_t itemBlockCount;
    std::size_t itemBlockCapacity;
    std::size_t itemCount;
    char** textBlocks;
    std::size_t textBlockCount;
    std::size_t textBlockCapacity;
    std::size_t textUsed;                // in the last text block
    std::uint32_t open[PathTableLevels]; // the item open at each depth; depth 0 the build node
    std::size_t objectCount;
    bool outOfMemory;
    const char* prefix; // put before every descriptor (-p), may be empty
    std::size_t prefixLength;
};

void startModule(DumpModule& module, const char* prefix);
void freeModule(DumpModule& module);

// Adds an item named by a copy of `name`; returns its index, or NoParent when memory ran out.
std::uint32_t addItem(DumpModule& module, ItemKind kind, std::uint32_t parent, std::int32_t arc,
                      const char* name, std::size_t nameLength, SourcePlace place, char typeLetter);

inline const ModuleItem& itemAt(const DumpModule& module, std::size_t index) {
    return module.itemBlocks[index >> ItemBlockBits][index & (ItemBlockSize - 1)];
}

// The item's descriptor, with the module's prefix, in `out`; returns its length.
inline std::size_t descriptorOf(const DumpModule& module, const ModuleItem& item,
                                char (&out)[DescriptorBufferSize]) {
    return makeDescriptor(item.name, item.nameLength, module.prefix, module.prefixLength, out);
}

// The index of the build node once the header is complete: the module's identity.
constexpr std::uint32_t BuildItem = 3;
