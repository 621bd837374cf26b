// The module's conformance statements: one OBJECT-GROUP that holds every object and one
// MODULE-COMPLIANCE that requires it, under a node of their own below the build node.
#pragma once

#include "module_model.h"

#include <cstdint>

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

// The STATUS of a group or compliance statement: "current", or that of the objects it is for.
const char* statementStatus(const PlacedEntry& statement);
