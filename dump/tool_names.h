// What the SNMP tools make of a strict module that defines a given descriptor, or that is named
// a given module name: one table (tool_names.def), each row measured with the tools themselves
// (tests/snmp/measure_names.py re-measures it).
#pragma once

#include <cstddef>

enum class ToolVerdict {
    Takes,     // every tool loads the module silently, every object at its OID
    JsonFails, // pysmi cannot write its JSON document of the module; the tools load it
    Warns,     // smilint -l 9 warns; every tool places every object right
    Refuses,   // a tool cannot load the module
    Misplaces, // a tool puts an object elsewhere than its OID
};

struct ToolName {
    const char* name;
    ToolVerdict exact;     // for a descriptor spelt as the name
    ToolVerdict otherCase; // for one that differs from it only in case
    const char* proof;     // which tool fails, in its own words, for the exact name
};

// The row of `descriptor` and whether it is spelt as the row's name; null when every tool takes
// it in every case.
const ToolName* findToolName(const char* descriptor, std::size_t length, bool& exact);

// The longest name in the table made of letters and digits alone, as a descriptor is: a longer
// descriptor has no row.
std::size_t longestToolDescriptorLength();

// The tool that ships a module of this name, which a module of the same name replaces; null
// when none does.
const char* standardModuleOwner(const char* name);
