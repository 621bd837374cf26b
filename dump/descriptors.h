// SMIv2's forms of travix's names: descriptors without hyphens, and the module's name.
#pragma once

#include "../mib/run_state.h"

#include <cstddef>
#include <cstdint>

// The longest descriptor made from a name of a line: the prefix and every character of the name.
constexpr std::size_t MaxPrefixLength = 64;
constexpr std::size_t DescriptorBufferSize = MaxPrefixLength + LineBufferSize + 32;

// Writes the descriptor for `name` (a path, or a travix name: words parted by dots, underscores or
// hyphens, all of which travix writes as hyphens) into `out`, NUL-terminated, and returns its
// length: `prefix`, then the words with a capital first letter for every word after the first (and
// for the first too when there is a prefix). "if_table.if_entry.index" and
// "if-table-if-entry-index" give "ifTableIfEntryIndex"; with the prefix "zv",
// "zvIfTableIfEntryIndex". `out` holds DescriptorBufferSize bytes; longer input is cut.
std::size_t makeDescriptor(const char* name, std::size_t length, const char* prefix,
                           std::size_t prefixLength, char (&out)[DescriptorBufferSize]);

// What one pass over a name tells of its descriptor without making it, for holding millions of
// descriptors to the rules, most of which need no more.
struct DescriptorShape {
    std::size_t length;      // the descriptor's, the prefix's included
    bool lettersAndDigits;   // whether every byte of it that comes from the name is one
    char first;              // its first byte from the name, as it stands there; NUL for none
    std::uint64_t foldedKey; // the same for two names whose descriptors differ only in case;
                             // its high bits are the best mixed
};

DescriptorShape descriptorShape(const char* name, std::size_t length, std::size_t prefixLength);

// SMIv2's limit on a module name, as on a descriptor.
constexpr std::size_t MaxModuleNameLength = 64;
constexpr std::size_t ModuleNameBufferSize = 2 * LineBufferSize + 8;

// The default module name, from the enterprise and unit names: "acme", "router" give
// "ACME-ROUTER-MIB". `out` is NUL-terminated; returns the length.
std::size_t makeModuleName(const HeaderValues& header, char (&out)[ModuleNameBufferSize]);

// Null when `name` is a valid module name (an upper-case letter first, then letters, digits and
// single hyphens, no hyphen at the end, at most 64 characters); else what is wrong with it.
const char* moduleNameProblem(const char* name);
