// The table of formats: --help lists it, -f looks names up in it.
#include "formats.h"

namespace {

bool sameIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
        const char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (x != y)
            return false;
        if (x == '\0')
            return true;
    }
}

} // namespace

const DumpFormat DumpFormats[] = {
    {"smiv2", writeSmiv2, "a strict SMIv2 module (the default)"},
    {"identifiers", writeIdentifiers, "one line a node or object: module, name, kind, OID"},
    {"tree", writeTree, "the OID tree, indented, with access, types and arcs"},
    {"json", writeJson, "the module as a JSON document in pysmi's form"},
};

const int DumpFormatCount = sizeof DumpFormats / sizeof DumpFormats[0];

const DumpFormat* findFormat(const char* name) {
    for (const DumpFormat& format : DumpFormats)
        if (sameIgnoringCase(format.name, name))
            return &format;
    return nullptr;
}
