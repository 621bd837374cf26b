// Descriptors the standard modules define (standard_descriptors.def): a module without a prefix
// that defines one again confuses managers that look names up without their module.
#pragma once

#include "../check/findings.h"
#include "module_model.h"

#include <string_view>

// The module that defines `descriptor` (exact case), or null.
const char* standardDescriptorOwner(std::string_view descriptor);

// Warns of every node and object whose descriptor a standard module defines, when the module has
// no prefix (with one, no descriptor of it can be a standard one's).
void reportStandardDescriptors(const DumpModule& module, FindingSink& sink);
