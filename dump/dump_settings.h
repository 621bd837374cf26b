// What the command line and the environment decide about the module travix-dump writes.
#pragma once

#include "descriptors.h"

#include <cstdint>

// A moment in UTC, to the minute: SMIv2 dates have no seconds.
struct ModuleDate {
    std::int64_t year;
    int month; // 1 to 12
    int day;
    int hour;
    int minute;
};

struct DumpSettings {
    const char* format;       // -f; smiv2 by default
    const char* outputPath;   // -o; null for standard output
    const char* moduleName;   // -m; null for the name made from the header
    const char* prefix;       // -p; empty by default
    const char* organization; // null for the default
    const char* contact;
    const char* description;
    std::int32_t conformanceArc; // the conformance node's arc under the build node
    const char* definitionPath;
    const char* baselinePath;              // --baseline; null for none, "-" for standard input
    const char* annotationsPath = nullptr; // --annotations; null for none
    const char* releasedAnnotationsPath = nullptr; // --baseline-annotations; null for none
    bool prefixGiven = false;                      // -p: it wins over the annotations file's prefix
};

// The module's name as written: -m's, or the one made from the header.
struct ModuleNaming {
    char name[ModuleNameBufferSize];
};
