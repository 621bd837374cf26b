// travix-check's command line, read once: options before, among and after the files; "--" ends
// the options, and "-" is standard input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class CommandAction { Check, Help, Version, Usage };

enum class ColourChoice { Auto, Always, Never };

struct CheckOptions {
    CommandAction action;
    bool warningsFail;               // --werror
    const char* baseline;            // --baseline's file, or null
    const char* annotations;         // --annotations' file, or null
    const char* releasedAnnotations; // --baseline-annotations' file, or null
    const char* format;              // --format: text, json or sarif
    ColourChoice colour;             // --color
    std::uint64_t disabled;          // --disable: a bit a CheckId
    std::uint64_t maxFindings;       // --max-findings, per file; 0: all
    std::vector<int> files;          // the indices of the file arguments in argv, in order
    std::string problem;             // for Usage: what is wrong
};

// Reads the command line.
CheckOptions parseCheckOptions(int argc, char** argv);

constexpr std::uint64_t DefaultMaxFindings = 100;

// The usage line, and the help with the table of checks.
void printCheckUsage(std::FILE* out);
void printCheckHelp(std::FILE* out);
