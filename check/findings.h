// Findings as values, handed to a renderer (render.h) or, without one, written in the form
// compilers use, which editors and CI logs pick up:
//   FILE:LINE:COLUMN: error: MESSAGE [check-name]
//   FILE:LINE:COLUMN: note: MESSAGE
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "checks.h"

// A place in the definition file: physical line and byte column, both from 1.
struct SourcePlace {
    std::uint64_t line;
    std::uint64_t column;
};

// The piece of a line being read, as far as it goes: what a finding on it can show of its line.
struct SourceExcerpt {
    const char* text; // null when there is none
    std::size_t length;
    SourcePlace start; // of its first byte
};

struct Renderer;

// Where findings go and how many of each kind went there.
struct FindingSink {
    std::FILE* out;   // null: findings are counted, and written only through a renderer
    const char* path; // the definition file, as named on the command line
    std::uint64_t errors;
    std::uint64_t warnings;
    // Warnings are counted but not shown, nor the notes after them: for a program to which the
    // checker's warnings about travix's own MIB text do not apply.
    bool hideWarnings = false;
    bool lastHidden = false;      // the finding the next note belongs to was not shown
    Renderer* renderer = nullptr; // how findings are written; null: the plain form on `out`
    std::uint64_t disabled = 0;   // a bit a CheckId: neither shown nor counted (--disable)
    std::uint64_t limit = 0;      // findings shown at most, where the renderer limits; 0: all
    std::uint64_t shown = 0;
    std::uint64_t notShown = 0; // counted, but past the limit
    SourceExcerpt source{};     // the piece being read
};

// A finding, as renderers take it.
struct Finding {
    CheckId check;
    Severity severity;
    const char* path;
    SourcePlace place;
    const char* message;
    const SourceExcerpt* source; // the piece being read, which may or may not hold the place
};

struct Note {
    const char* path;
    SourcePlace place;
    const char* message;
    bool standalone; // a remark after no finding, not a note of the one before
};

// A finding's message, built up in a buffer of fixed size. The longest message, with two names
// of a line's length quoted at four bytes a byte, takes well under half of it; anything past the
// room is cut.
constexpr std::size_t MessageSize = 2048;

struct Message {
    char text[MessageSize];
    std::size_t length;
};

void clearMessage(Message& message);
void appendText(Message& message, const char* text);
void appendNumber(Message& message, std::int64_t number);

// `text` as a message shows it: in single quotes, bytes that are not printable ASCII and the
// backslash escaped, so that no byte of a file can break the finding's line.
void appendQuoted(Message& message, const char* text, std::size_t length);

// A finding of check `check`, of the severity the table gives it.
void reportFinding(FindingSink& sink, SourcePlace place, CheckId check, const Message& message);

// A note after a finding, pointing at another place it involves.
void reportNote(FindingSink& sink, SourcePlace place, const Message& message);

// The file's findings are all told: a renderer may say how many it left out.
void finishFindings(FindingSink& sink);

// A note of its own, after no finding: told where warnings are, hidden where they are.
void reportRemark(FindingSink& sink, SourcePlace place, const Message& message);
