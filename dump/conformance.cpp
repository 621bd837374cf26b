// The conformance node, the group and the compliance statement, named after the build node.
#include "conformance.h"

#include <cstring>
#include <string>
#include <string_view>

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

void addStatusGroups(DumpModule& module, bool deprecated, bool obsolete) {
    std::uint32_t node = NoPlacedEntry;
    for (std::size_t index = module.tree.entries.size(); index-- > BuildItem;)
        if (itemAt(module, index).kind == PlacedKind::Conformance) {
            node = static_cast<std::uint32_t>(index);
            break;
        }
    if (node == NoPlacedEntry)
        return;
    if (deprecated) {
        addNamed(module, PlacedKind::Group, node, 3, "deprecated-group");
        addNamed(module, PlacedKind::Compliance, node, 4, "deprecated-compliance");
    }
    if (obsolete) {
        addNamed(module, PlacedKind::Group, node, 5, "obsolete-group");
        addNamed(module, PlacedKind::Compliance, node, 6, "obsolete-compliance");
    }
}

const char* statementStatus(const PlacedEntry& statement) {
    const std::string_view name = entryName(statement);
    for (const char* status : {"deprecated", "obsolete"}) {
        const std::string marker = std::string("-") + status + "-";
        const std::size_t at = name.rfind(marker);
        if (at != std::string_view::npos && (name.substr(at + marker.size()) == "group" ||
                                             name.substr(at + marker.size()) == "compliance"))
            return status;
    }
    return "current";
}
