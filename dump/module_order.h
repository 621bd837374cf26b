// The module's items as a tree in OID order, for the writers that list or draw it that way.
#pragma once

#include "module_model.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct ModuleOrder {
    std::vector<std::uint32_t> firstChild;  // per item; NoPlacedEntry when it has none
    std::vector<std::uint32_t> nextSibling; // per item, the next child of its parent by arc
};

// Children of one parent are placed with rising arcs in file order; only the conformance node
// may have to go before them. Always true.
bool buildModuleOrder(const DumpModule& module, ModuleOrder& order);

// The longest OID text: "1.3.6.1.4.1", then an arc of at most 11 characters for each of the
// header's four nodes, a path's components and the conformance statements.
constexpr std::size_t OidTextSize = 12 + 12 * (4 + PathTableLevels + 2);

// Writes the OID of `index` into `out`, NUL-terminated; returns its length.
std::size_t oidText(const DumpModule& module, std::uint32_t index, char (&out)[OidTextSize]);

// Appends ".arc" to an OID text of `length` characters; returns the new length.
std::size_t appendArc(char (&out)[OidTextSize], std::size_t length, std::int32_t arc);
