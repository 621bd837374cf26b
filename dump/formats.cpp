// The table of formats: --help lists it, -f looks names up in it.
#include "formats.h"

#include "../mib/ascii_names.h"

#include <cstring>

// Each row gives the name -f matches, the writer it runs, the text --help shows, and whether what
// it writes finds objects by record number.
const DumpFormat DumpFormats[] = {
    {"smiv2", writeSmiv2, "a strict SMIv2 module (the default)", false},
    {"identifiers", writeIdentifiers, "one line a node or object: module, name, kind, OID", false},
    {"tree", writeTree, "the OID tree, indented, with access, types and arcs", false},
    {"json", writeJson, "the module as a JSON document in pysmi's form", false},
    {"c", writeCHeader, "a C header for the agent: every object's OID, type, access, in OID order",
     true},
};

// The count is taken from the array's own size, so adding a row needs no other change.
const int DumpFormatCount = sizeof DumpFormats / sizeof DumpFormats[0];

const DumpFormat* findFormat(const char* name) {
    // Lengths are compared as well as bytes, so a part of a name such as "tre" matches nothing;
    // the first matching row wins.
    for (const DumpFormat& format : DumpFormats)
        if (equalIgnoringAsciiCase(format.name, std::strlen(format.name), name, std::strlen(name)))
            return &format;
    return nullptr;
}
