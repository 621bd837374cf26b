// What checking one definition file holds: travix's own run state, driven as the converter drives
// it, and where in the file the piece being checked stands.
#pragma once

#include "../driver/header_sequence.h"
#include "../driver/line_reader.h"
#include "../mib/mib_stream.h"
#include "../mib/mib_text.h"
#include "../mib/placement.h"
#include "../mib/run_state.h"
#include "definition_check.h"
#include "findings.h"
#include "name_table.h"

#include <cstddef>
#include <cstdint>

struct Check {
    FindingSink* sink;

    LineReader reader;
    std::uint32_t headerState;
    HeaderValues header;
    RunCounters counters;
    PathTable paths;
    MibStream mib; // holds no file: the text placement writes is dropped
    MibWriter writer;
    PlacementListener listener;   // told what placement writes: checkPlaced, then the observer
    const WalkObserver* observer; // may be null

    NameTable names;
    bool namesFullReported;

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

// The place of the byte at `at` in the piece being checked.
inline SourcePlace placeInPiece(const Check& check, const char* at) {
    return SourcePlace{check.line, check.column + static_cast<std::uint64_t>(at - check.piece)};
}

// Checks a header record's name and number once it is accepted, and defines its name.
void checkHeaderName(Check& check, HeaderRecord record);

// Told by placement what it wrote for the record being placed (PlacementListener::placed).
void checkPlaced(void* context, const PlacedItem& item);

// The name of a header record, as findings call it.
const char* headerRecordName(HeaderRecord record);
