// Findings in the form compilers use, which editors and CI logs pick up:
//   FILE:LINE:COLUMN: error: MESSAGE [check-name]
//   FILE:LINE:COLUMN: note: MESSAGE
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

enum class Severity { Error, Warning };

// Where findings go and how many of each kind went there.
struct FindingSink {
    std::FILE* out;
    const char* path; // the definition file, as named on the command line
    std::uint64_t errors;
    std::uint64_t warnings;
};

// A place in the definition file: physical line and byte column, both from 1.
struct SourcePlace {
    std::uint64_t line;
    std::uint64_t column;
};

void reportFinding(FindingSink& sink, SourcePlace place, Severity severity, const char* check,
                   const std::string& message);

// A note after a finding, pointing at another place it involves.
void reportNote(FindingSink& sink, SourcePlace place, const std::string& message);

// `text` as a message shows it: in single quotes, bytes that are not printable ASCII and the
// backslash escaped, so that no byte of a file can break the finding's line.
std::string quoted(const char* text, std::size_t length);
std::string quoted(const std::string& text);
