// Descriptors the standard modules define (standard_descriptors.def): a module without a prefix
// that defines one again confuses managers that look names up without their module.
#pragma once

#include "../check/findings.h"
#include "module_model.h"

#include <string_view>

// The module that defines `descriptor` (exact case), or null.
const char* standardDescriptorOwner(std::string_view descriptor);

// The longest of those descriptors: a longer one is none of them.
std::size_t longestStandardDescriptorLength();

// Whether `item`, a header node, node or object whose descriptor is the `length` bytes at
// `descriptor`, takes a descriptor a standard module defines. Only a module without a prefix can:
// with one, no descriptor of it is a standard one's.
bool definesStandardDescriptor(const PlacedEntry& item, const char* descriptor, std::size_t length);

// Warns that `item` takes a descriptor a standard module defines.
void reportStandardDescriptor(const DumpModule& module, const PlacedEntry& item, FindingSink& sink);
