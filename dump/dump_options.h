// travix-dump's command line: [-f FORMAT] [-o FILE] [-m NAME] [-p PREFIX] [--organization TEXT]
// [--contact TEXT] [--description TEXT] [--conformance-arc N] [--baseline OLD] FILE, --help,
// --version.
#pragma once

#include "dump_settings.h"

#include <cstddef>
#include <cstdio>
#include <string>

enum class DumpAction { Dump, Help, Version, Usage };

struct DumpOptions {
    DumpAction action;
    DumpSettings settings;
    std::string problem; // for Usage: what is wrong with the command line
};

DumpOptions parseDumpOptions(int argc, char** argv);

// The usage line, and the help with the table of formats.
void printDumpUsage(std::FILE* out);
void printDumpHelp(std::FILE* out);
