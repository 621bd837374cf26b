// The clauses an annotations file adds to the strict module, as text: each object's SYNTAX with
// its range, size or named numbers, its DEFVAL, and the imports the module then needs. Without an
// annotation an object's clauses are those of its letter, as before.
#pragma once

#include "../check/annotations.h"
#include "formats.h"

#include <string>
#include <vector>

// The object's annotation, or null (none given, or no file).
const ObjectAnnotation* objectAnnotation(const DumpInput& input, const PlacedEntry& item);
// A node's annotation when it has a description: the node becomes an OBJECT-IDENTITY.
const ObjectAnnotation* describedNode(const DumpInput& input, const PlacedEntry& item);

// "DisplayString (SIZE (0..255))", "INTEGER { up(1), down(2) }", "Integer32".
std::string syntaxClause(const ObjectAnnotation* annotation, char letter);

// What DEFVAL's braces hold: "1500", "up", "\"text\""; empty for no default.
std::string defaultClause(const ObjectAnnotation* annotation, char letter);

// The type's name as libsmi's dumps give it: a textual convention's own, "Enumeration" for
// named numbers, "OctetString" and "Integer32" for the base types.
const char* annotatedTypeName(const ObjectAnnotation* annotation, char letter);

// The MAX-ACCESS: the annotation's, or the letter's.
const char* accessClause(const ObjectAnnotation* annotation, char letter);

// What the module imports from each module, in the order written.
struct ImportList {
    const char* module;
    std::vector<const char*> names;
};
std::vector<ImportList> moduleImportLists(const DumpInput& input);
