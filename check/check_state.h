// What the walk over one definition file holds, shared by the walk and its findings.
#pragma once

#include "../driver/header_sequence.h"
#include "../driver/line_reader.h"
#include "../driver/record_scan.h"
#include "../mib/mib_stream.h"
#include "../mib/mib_text.h"
#include "../mib/placement.h"
#include "../mib/run_state.h"
#include "definition_check.h"
#include "findings.h"
#include "name_lookahead.h"
#include "name_table.h"
#include "placed_tree.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

struct Check {
    FindingSink* sink;

    LineReader reader;
    std::uint32_t headerState;
    HeaderValues header;
    RunCounters counters;
    PathTable paths;
    MibStream mib; // holds no file: the text placement writes is dropped
    MibWriter writer;
    PlacementListener listener; // told what placement writes: checkPlaced, then the tree

    // The caller's tree, or `ownTree`, which keeps only the entries that define a name first.
    PlacedTree* tree;
    PlacedTree ownTree;
    NameTable names;
    NameLookahead lookahead;
    bool namesFullReported;
    // A name just found new, kept by the entry the tree records for it next.
    bool nameToKeep;
    std::uint64_t nameHash;
    SourcePlace namePlace;

    // The piece of a line being checked: travix reads a line in pieces of at most MaxLineLength
    // characters.
    const char* piece;
    std::uint64_t line;
    std::uint64_t column; // of the piece's first byte

    // The object record being placed.
    const char* path; // its path, in the piece
    std::size_t pathLength;
    char typeLetter;
    std::int32_t number;
};

// A piece of a line that ends the run, held back while it is not known whether its line goes on
// (when it does, the finding is about the long line instead). A line without '=' has no finding
// of its own yet: see PendingStop.
struct HeldFinding {
    bool held;
    bool withoutEquals;
    Finding finding;
};

// A line that stops travix's run without holding a record: it loses something only when a record
// follows it, which is not known until one does (or the file ends).
enum class StopKind {
    LineWithoutEquals, // a line without "=" after the header: blank, a comment, a Ctrl-Z
    LongLineRest,      // the rest of a long line, without "=": blank padding, say
    LongLineStart,     // a long line whose first 82 characters and second piece lack "="
};

struct PendingStop {
    StopKind kind;
    Finding finding; // what it says if a record follows, with its own copy of the line
};

struct Walk {
    Check& check;
    HeldFinding held;
    std::vector<PendingStop> pending;
    bool longLineReported;   // for the line being read
    bool hiddenTextReported; // for the line being read: once is enough for a file of CR line ends
    std::uint64_t lastLine;
};

// The place of the byte at `at` in the piece being checked.
inline SourcePlace placeInPiece(const Check& check, const char* at) {
    return SourcePlace{check.line, check.column + static_cast<std::uint64_t>(at - check.piece)};
}

inline bool hasEquals(const char* text) {
    return holdsEquals(text, std::strlen(text));
}
