// The conformance node, the group and the compliance statement, named after the build node.
#include "conformance.h"

#include <cstring>

namespace {

std::uint32_t addNamed(DumpModule& module, ItemKind kind, std::uint32_t parent, std::int32_t arc,
                       const char* suffix) {
    const ModuleItem& build = itemAt(module, BuildItem);
    char name[LineBufferSize + 32];
    std::size_t length = build.nameLength < LineBufferSize ? build.nameLength : LineBufferSize;
    std::memcpy(name, build.name, length);
    name[length++] = '-';
    const std::size_t suffixLength = std::strlen(suffix);
    std::memcpy(name + length, suffix, suffixLength);
    return addItem(module, kind, parent, arc, name, length + suffixLength, SourcePlace{0, 0}, '\0');
}

} // namespace

void addConformance(DumpModule& module, std::int32_t arc) {
    if (module.objectCount == 0 || module.itemCount <= BuildItem)
        return;
    const std::uint32_t node =
        addNamed(module, ItemKind::Conformance, BuildItem, arc, "conformance");
    if (node == NoParent)
        return;
    addNamed(module, ItemKind::Group, node, 1, "objects-group");
    addNamed(module, ItemKind::Compliance, node, 2, "compliance");
}
