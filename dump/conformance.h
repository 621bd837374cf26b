// The module's conformance statements: one OBJECT-GROUP that holds every object and one
// MODULE-COMPLIANCE that requires it, under a node of their own below the build node.
#pragma once

#include "module_model.h"

#include <cstdint>
#include <vector>

// Children of the build node are numbered from 1 up, so arc 0 never collides with one.
constexpr std::int32_t DefaultConformanceArc = 0;

// Adds the conformance node at `arc` under the build node, with the group (arc 1) and the
// compliance statement (arc 2) under it, when the module has an object; a module without
// objects has nothing to group. Descriptors: the build node's, then "Conformance",
// "ObjectsGroup" and "Compliance".
void addConformance(DumpModule& module, std::int32_t arc);

// Adds, after the compliance statement, a group for the objects an annotations file makes
// deprecated (arc 3) with a deprecated compliance statement that requires it beside the current
// group (arc 4), and the same for obsolete objects (arcs 5 and 6), when there are any: a current
// group may hold no such object, every object must be in a group and every group in a compliance
// statement of its status. Descriptors: the build node's, then "DeprecatedGroup",
// "DeprecatedCompliance", "ObsoleteGroup" and "ObsoleteCompliance".
void addStatusGroups(DumpModule& module, bool deprecated, bool obsolete);

// With a baseline whose module had objects, and objects it did not have: a group for the new
// objects (arc 7) and a compliance statement that requires it beside the released group (arc 8),
// so that the released group and compliance statement stay as released (RFC 2580 lets no later
// revision change what a group holds). Descriptors: the build node's, then "AddedGroup" and
// "AddedCompliance".
void addReleaseGroup(DumpModule& module);

// Which objects a group gathers: those of one STATUS and, beside a baseline, the released or the
// added ones. Worked out once a group, as its name tells it, then asked of every object.
struct GroupFilter {
    const char* status;
    bool added; // the group of the objects added since the release
};
GroupFilter groupFilter(const PlacedEntry& group);

// Whether the group `filter` stands for holds the object at `object`, whose STATUS is `status`.
bool groupHolds(const DumpModule& module, const GroupFilter& filter, std::size_t object,
                const char* status);

// The groups the compliance statement at `compliance` requires: the first group, and for any
// but the first compliance statement the group before it too.
std::vector<std::uint32_t> requiredGroups(const DumpModule& module, std::uint32_t compliance);

// The STATUS of a group or compliance statement: "current", or that of the objects it is for.
const char* statementStatus(const PlacedEntry& statement);

// The DESCRIPTION of a group or compliance statement, by what it is for.
const char* groupDescription(const PlacedEntry& group);
const char* complianceDescription(const PlacedEntry& compliance);
