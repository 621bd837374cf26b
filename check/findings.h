// Findings as values, handed to a renderer (render.h) or, without one, written in the form
// compilers use, which editors and CI logs pick up:
//   FILE:LINE:COLUMN: error: MESSAGE [check-name]
//   FILE:LINE:COLUMN: note: MESSAGE
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "checks.h"
#include "messages.h"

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
    std::FILE* out;   // null: findings are counted and written nowhere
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

struct Note {
    const char* path;
    SourcePlace place;
    std::string message;
    bool standalone; // a remark after no finding, not a note of the one before
};

// The line a finding stands on, as far as the piece read holds it: a copy of its own, so that a
// finding told after later lines were read still shows it.
struct SourceLine {
    bool present;
    std::string text;  // up to the piece's first CR, LF or NUL
    SourcePlace start; // of its first byte
};

// A finding, as renderers take it: what it says, where, the line it stands on and its notes.
struct Finding {
    CheckId check;
    Severity severity;
    const char* path;
    SourcePlace place;
    bool fromTable; // `id` and `arguments` are what `message` is made of
    MessageId id;
    std::vector<MessageArg> arguments;
    std::string message;
    SourceLine source;
    std::vector<Note> notes;
};

// The piece `sink` is reading, if `place` is on it: what a finding there shows of its line.
SourceLine sourceAt(const FindingSink& sink, SourcePlace place);

// A finding with row `id` of the table of messages at `place`, showing sourceAt(place).
Finding makeFinding(const FindingSink& sink, MessageId id, SourcePlace place,
                    std::vector<MessageArg> arguments);

// A note on `finding`, pointing at another place it involves: in `path`, or the finding's file.
void addNote(Finding& finding, MessageId id, SourcePlace place,
             const std::vector<MessageArg>& arguments, const char* path = nullptr);

// Shows an admitted finding.
void showFinding(FindingSink& sink, const Finding& finding);

// Counts a finding of `check` and `severity`, unless its check is disabled; true when it is to
// be shown (not hidden, not past the limit).
bool admitFinding(FindingSink& sink, CheckId check, Severity severity);

// The finding told, notes and all: admitted, then shown.
void report(FindingSink& sink, Finding finding);

// The finding of row `id` at `place`, made and told: report(sink, MessageId::X, place, args...).
// A finding that is only counted is not made: a file may hold many past the limit.
template <class... Args>
void report(FindingSink& sink, MessageId id, SourcePlace place, Args&&... arguments) {
    if (admitFinding(sink, messageInfo(id).check, messageSeverity(id)))
        showFinding(sink,
                    makeFinding(sink, id, place, {MessageArg(std::forward<Args>(arguments))...}));
}

// A note of its own, after no finding: told where warnings are, hidden where they are.
void reportRemark(FindingSink& sink, SourcePlace place, const std::string& message);

template <class... Args>
void remark(FindingSink& sink, MessageId id, SourcePlace place, Args&&... arguments) {
    reportRemark(
        sink, place,
        formatMessage(messageInfo(id).text, {MessageArg(std::forward<Args>(arguments))...}));
}

// The file's findings are all told: a renderer may say how many it left out.
void finishFindings(FindingSink& sink);
