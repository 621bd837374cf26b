// The conformance node, the group and the compliance statement, named after the build node.
#include "conformance.h"
#include "module_texts.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

// Builds "<build name>-<suffix>", with the build name capped at LineBufferSize bytes; the 32 spare
// bytes hold the dash and the longest suffix, "deprecated-compliance" (21). For build "acme" and
// suffix "conformance" the name is "acme-conformance", length 16, passed without a terminator and
// with no source place.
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

// Nothing is added without objects or a build entry; the conformance node takes the given arc
// under the build node, with the objects group at arc 1 and the compliance at arc 2.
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

// Searches back from the newest entry down to the build entry itself for the last conformance
// node, so this must run after addConformance; deprecated statements take arcs 3 and 4, obsolete
// ones 5 and 6.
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

// Entries past the end of `released` count as new. Clearing `released` when no object was released
// makes groupHolds treat every current object alike; otherwise the added statements take arcs 7
// and 8 under the last conformance node, and only when at least one object is new.
void addReleaseGroup(DumpModule& module) {
    if (module.released.empty())
        return;
    std::uint32_t node = NoPlacedEntry;
    bool anyReleased = false;
    bool anyNew = false;
    for (std::size_t index = 0; index < module.tree.entries.size(); ++index) {
        const PlacedEntry& item = itemAt(module, index);
        if (item.kind == PlacedKind::Conformance)
            node = static_cast<std::uint32_t>(index);
        if (item.kind != PlacedKind::Object)
            continue;
        const bool released = index < module.released.size() && module.released[index];
        anyReleased |= released;
        anyNew |= !released;
    }
    // A baseline without objects had no conformance statements: the new ones are the first.
    if (!anyReleased) {
        module.released.clear();
        return;
    }
    if (node == NoPlacedEntry || !anyNew)
        return;
    addNamed(module, PlacedKind::Group, node, 7, "added-group");
    addNamed(module, PlacedKind::Compliance, node, 8, "added-compliance");
}

namespace {

// The suffix must follow at least one character of the build name.
bool isAddedStatement(const PlacedEntry& statement) {
    const std::string_view name = entryName(statement);
    for (const std::string_view end : {"-added-group", "-added-compliance"})
        if (name.size() > end.size() && name.substr(name.size() - end.size()) == end)
            return true;
    return false;
}

} // namespace

GroupFilter groupFilter(const PlacedEntry& group) {
    return GroupFilter{statementStatus(group), isAddedStatement(group)};
}

// The status must match exactly. Non-current groups, and all groups when there is no baseline,
// take every object of that status; otherwise a released object goes to the released group and a
// new object to the added one.
bool groupHolds(const DumpModule& module, const GroupFilter& filter, std::size_t object,
                const char* status) {
    if (std::strcmp(filter.status, status) != 0)
        return false;
    if (std::strcmp(filter.status, "current") != 0 || module.released.empty())
        return true;
    const bool released = object < module.released.size() && module.released[object];
    return released != filter.added;
}

// Keeps the first group before the compliance and, for any compliance but the first, also the last
// group before it: the deprecated compliance at arc 4 requires the objects group (arc 1) and the
// deprecated group (arc 3).
std::vector<std::uint32_t> requiredGroups(const DumpModule& module, std::uint32_t compliance) {
    std::vector<std::uint32_t> groups;
    std::uint32_t last = NoPlacedEntry;
    bool firstCompliance = true;
    for (std::uint32_t index = 0; index < compliance; ++index) {
        const PlacedEntry& item = itemAt(module, index);
        if (item.kind == PlacedKind::Group) {
            if (groups.empty())
                groups.push_back(index);
            last = index;
        }
        firstCompliance &= item.kind != PlacedKind::Compliance;
    }
    if (!firstCompliance && last != NoPlacedEntry && (groups.empty() || last != groups.front()))
        groups.push_back(last);
    return groups;
}

// Status is read from the name's suffix; any other name, including the added statements, is
// current.
const char* statementStatus(const PlacedEntry& statement) {
    const std::string_view name = entryName(statement);
    const auto endsWith = [&](std::string_view end) {
        return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
    };
    if (endsWith("-deprecated-group") || endsWith("-deprecated-compliance"))
        return "deprecated";
    if (endsWith("-obsolete-group") || endsWith("-obsolete-compliance"))
        return "obsolete";
    return "current";
}

const char* groupDescription(const PlacedEntry& group) {
    const char* status = statementStatus(group);
    if (std::strcmp(status, "deprecated") == 0)
        return "The objects of this module that are deprecated.";
    if (std::strcmp(status, "obsolete") == 0)
        return "The objects of this module that are obsolete.";
    if (isAddedStatement(group))
        return "The objects added to this module since the release its baseline holds.";
    // The released group keeps its released text: a new revision may not change it.
    return GroupDescription;
}

// Deprecated and obsolete compliances share a single description; the released compliance keeps
// its fixed text.
const char* complianceDescription(const PlacedEntry& compliance) {
    if (std::strcmp(statementStatus(compliance), "current") != 0)
        return "An agent that implements this module and its objects of this status.";
    if (isAddedStatement(compliance))
        return "An agent that implements this module with the objects added since its release.";
    return ComplianceDescription;
}
