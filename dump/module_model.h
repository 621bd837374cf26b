// The module travix-dump writes: the placed tree the walk records (every node and object travix
// places, in the order travix writes them), and after it the conformance statements travix-dump
// adds. Descriptors are made from the names when needed.
#pragma once

#include "../check/placed_tree.h"
#include "descriptors.h"

#include <cstddef>
#include <cstring>
#include <vector>

struct DumpModule {
    PlacedTree tree;
    const char* prefix = ""; // put before every descriptor (-p), may be empty
    std::size_t prefixLength = 0;
    // With --baseline: per entry, whether the released module has its OID; empty without one.
    // Released objects keep the released group, new ones get a group of their own.
    std::vector<bool> released;
};

inline void startModule(DumpModule& module, const char* prefix) {
    module.prefix = prefix;
    module.prefixLength = std::strlen(prefix);
}

inline const PlacedEntry& itemAt(const DumpModule& module, std::size_t index) {
    return module.tree.entries[index];
}

// The item's descriptor, with the module's prefix, in `out`; returns its length.
inline std::size_t descriptorOf(const DumpModule& module, const PlacedEntry& item,
                                char (&out)[DescriptorBufferSize]) {
    return makeDescriptor(item.name, item.nameLength, module.prefix, module.prefixLength, out);
}

// The index of the build node once the header is complete: the module's identity.
constexpr std::uint32_t BuildItem = 3;
