// The conformance node, the group and the compliance statement, named after the build node.
#include "conformance.h"

#include "descriptors.h"

#include <cstring>

namespace {

std::uint32_t addNamed(DumpModule& module, ItemKind kind, std::uint32_t parent, std::int32_t arc,
                       const char* suffix) {
    // The build node's descriptor already carries the prefix; the suffix is one more word.
    const ModuleItem& build = module.items[BuildItem];
    char name[DescriptorBufferSize + 16];
    std::size_t length = build.descriptorLength;
    std::memcpy(name, descriptorOf(module, build), length);
    name[length++] = '-';
    const std::size_t suffixLength = std::strlen(suffix);
    std::memcpy(name + length, suffix, suffixLength);
    length += suffixLength;
    // Made into a descriptor without the prefix: it is in the build node's part already.
    const char* prefix = module.prefix;
    const std::size_t prefixLength = module.prefixLength;
    module.prefix = "";
    module.prefixLength = 0;
    const std::uint32_t index =
        addItem(module, kind, parent, arc, name, length, "", 0, SourcePlace{0, 0}, '\0');
    module.prefix = prefix;
    module.prefixLength = prefixLength;
    return index;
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
