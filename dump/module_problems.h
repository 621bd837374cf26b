// What keeps a module from being strict SMIv2 although travix-check passes its file: descriptors
// that collide once hyphens are gone and case is ignored, descriptors over 64 characters or
// reserved, a module name SMIv2 refuses, a conformance arc that a placed node takes.
#pragma once

#include "../check/findings.h"
#include "module_model.h"

// Reports every problem to `sink` as an error, then as warnings the descriptors standard modules
// define too; false when memory ran out. `moduleName` is the
// name the module gets, `namedByOption` whether -m gave it.
bool findModuleProblems(const DumpModule& module, const char* moduleName, bool namedByOption,
                        std::int32_t conformanceArc, FindingSink& sink);

// For the agent's header, which keys objects by their record's number: reports every object
// whose number an object before it has, naming both.
void findNumberProblems(const DumpModule& module, FindingSink& sink);
