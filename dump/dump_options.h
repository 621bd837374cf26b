// travix-dump's command line: [-f FORMAT] [-o FILE] [-m NAME] [-p PREFIX] [--organization TEXT]
// [--contact TEXT] [--description TEXT] [--conformance-arc N] [--baseline OLD] FILE, --help,
// --version.
#pragma once

#include "dump_settings.h"

#include <cstddef>

enum class DumpAction { Dump, Help, Version, Usage };

struct DumpOptions {
    DumpAction action;
    DumpSettings settings;
    char problem[256]; // for Usage: what is wrong with the command line
};

DumpOptions parseDumpOptions(int argc, char** argv);

extern const char* const DumpUsageLine;

// The help text, with the table of formats.
void printDumpHelp(std::FILE* out);
