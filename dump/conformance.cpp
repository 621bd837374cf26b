// The conformance node, the group and the compliance statement, named after the build node.
#include "conformance.h"

#include <cstring>

namespace {

std::uint32_t addNamed(DumpModule& module, PlacedKind kind, std::uint32_t parent, std::int32_t arc,
                       const char* suffix) {
    const PlacedEntry& build = itemAt(module, BuildItem);
    char name[LineBufferSize + 32];
    std::size_t length = build.nameLength < LineBufferSize ? build.nameLength : LineBufferSize;
    std::memcpy(name, build.name, length);
    name[length++] = '-';
    const std::size_t suffixLength = std::strlen(suffix);
    std::memcpy(name + length, suffix, suffixLength);
    return addPlacedEntry(module.tree, kind, parent, arc, name, length + suffixLength,
                          SourcePlace{0, 0});
}

} // namespace

void addConformance(DumpModule& module, std::int32_t arc) {
    if (module.tree.objectCount == 0 || module.tree.entries.size() <= BuildItem)
        return;
    const std::uint32_t node =
        addNamed(module, PlacedKind::Conformance, BuildItem, arc, "conformance");
    if (node == NoPlacedEntry)
        return;
    addNamed(module, PlacedKind::Group, node, 1, "objects-group");
    addNamed(module, PlacedKind::Compliance, node, 2, "compliance");
}
