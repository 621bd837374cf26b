// What the strict module says besides its names and OIDs: its imports, its clauses' texts and
// each object's syntax. The SMIv2 module and pysmi's JSON of it must agree to the letter, so both
// writers take them from here.
#pragma once

#include "formats.h"

#include <cstddef>

struct ModuleImports {
    bool objects;   // OBJECT-TYPE, and the conformance statements' macros
    bool integer32; // letters c, i, l
    bool counter64; // letter q
};

ModuleImports moduleImports(const DumpModule& module);

// The room for any text below: four header names, or a path, and the words around them.
constexpr std::size_t ModuleTextSize = 4 * LineBufferSize + 96;

extern const char* const RevisionDescription;
extern const char* const GroupDescription;
extern const char* const ComplianceDescription;

// ORGANIZATION and CONTACT-INFO: the option's text, or the default.
const char* organizationText(const DumpInput& input);
const char* contactText(const DumpInput& input);

// The module's DESCRIPTION: the option's text, or one naming unit, enterprise, version and build.
const char* moduleDescription(const DumpInput& input, char (&room)[ModuleTextSize]);

// An object's DESCRIPTION: its record's path.
const char* objectDescription(const PlacedEntry& item, char (&room)[ModuleTextSize]);

// LAST-UPDATED and REVISION's value: "YYYYMMDDHHMMZ".
const char* moduleDateText(const ModuleDate& date, char (&room)[32]);

// An object's SYNTAX and MAX-ACCESS: SMIv2 allows no counter to be written.
const char* syntaxOf(char typeLetter);
const char* maxAccessOf(char typeLetter);
