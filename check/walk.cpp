// The walk over a definition file: read piece by piece as travix reads it, each piece handed on.
#include "definition_check.h"

#include "../driver/record_scan.h"
#include "check_state.h"
#include "header_findings.h"
#include "hidden_text_findings.h"
#include "long_line_findings.h"
#include "name_findings.h"
#include "number_findings.h"
#include "placement_findings.h"
#include "run_end_findings.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// Takes a line holding "=" as the next header record; false when travix's run ends at it.
bool takeHeaderRecord(Check& check, const char* line) {
    const HeaderRecord record = nextHeaderRecord(check.headerState);
    const HeaderOutcome outcome = acceptHeaderRecord(check.headerState, check.header, line);
    if (outcome != HeaderOutcome::Accepted) {
        reportHeaderFailure(check, record, outcome, line);
        return false;
    }
    checkHeaderName(check, record);
    checkHeaderNumber(check, record);
    // Every tree holds the header: the module's nodes hang from it.
    const SourcePlace place = placeInPiece(check, scanRecordName(line).start);
    keepDefinedName(check, recordHeaderEntry(*check.tree, record, check.header, place), place);
    if (check.headerState & HeaderComplete)
        writeModuleHeader(check.writer, "", check.header);
    return true;
}

// One piece of a line, and what it comes to: an ignored line, a header record, an object record
// placed, or the end of travix's run. The walk goes on past the point where travix would stop, as
// if the line that stops it were not there, so that one run finds every fault; a failed header
// record does end the check. False when the check of the file ends.
bool checkPiece(Walk& walk, char* piece, std::size_t length) {
    Check& check = walk.check;
    check.piece = piece;
    const bool goesOn =
        length == static_cast<std::size_t>(MaxLineLength) && piece[length - 1] != '\n';
    const bool restOfLine = check.column > 1;
    const bool firstRest = check.column == static_cast<std::uint64_t>(MaxLineLength) + 1;
    const bool holdsRecord = lineHoldsEquals(piece, length);
    if ((check.headerState & HeaderComplete) && holdsRecord)
        reportStops(walk);
    if (firstRest && walk.held.held)
        reportLongLineStart(walk, piece, holdsRecord);
    if (!walk.hiddenTextReported)
        walk.hiddenTextReported = checkHiddenText(check, piece, length);

    if (!(check.headerState & HeaderComplete)) {
        trimLineEnd(piece);
        if (!hasEquals(piece))
            return true;
        if (restOfLine)
            reportLongLineRest(walk, piece, MessageId::LongLineRestIsHeaderRecord);
        if (takeHeaderRecord(check, piece))
            return true;
        recordTravixStop(*check.tree, placeInPiece(check, piece));
        return false;
    }

    ScannedWord path{};
    char typeLetter = '\0';
    std::int32_t number = 0;
    const int fields = scanObjectRecord(piece, path, typeLetter, number);
    if (fields == 3) {
        if (restOfLine)
            reportLongLineRest(walk, piece, MessageId::LongLineRestIsRecord);
        placeRecord(check, path, typeLetter, number);
        return true;
    }
    // travix's run ends at any line of the records that does not scan whole.
    recordTravixStop(*check.tree, placeInPiece(check, piece));
    trimLineEnd(piece);
    if (restOfLine) {
        reportLongLineRestStops(walk, piece, holdsRecord);
        return true;
    }
    runEnding(walk, piece, fields);
    if (!goesOn)
        reportHeld(walk);
    return true;
}

// The reader is attached already, to a file or to a text.
bool startCheck(Check& check, FindingSink& sink, std::FILE* console, PlacedTree* tree) {
    check.sink = &sink;
    check.tree = tree != nullptr ? tree : &check.ownTree;
    check.headerState = 0;
    clearRunState(check.header, check.counters, check.paths);
    resetMibStream(check.mib);
    check.listener = PlacementListener{placedInWalk, &check};
    check.writer = MibWriter{&check.mib, &check.counters, &check.paths, console};
    check.namesFullReported = false;
    check.line = 1;
    check.column = 1;
    check.nameToKeep = false;
    check.lookahead.length = 0;
    startNameTable(check.names);
    return true;
}

CheckResult walkLines(Walk& walk) {
    Check& check = walk.check;
    for (;;) {
        char* piece = nullptr;
        std::size_t length = 0;
        const ChunkResult result = readChunk(check.reader, piece, length);
        if (result == ChunkResult::ReadFailed)
            return CheckResult::ReadFailed;
        if (result == ChunkResult::EndOfInput)
            break;
        walk.lastLine = check.line;
        // The next line's names start loading while this one is checked.
        std::size_t ahead = 0;
        const char* next = bytesAhead(check.reader, ahead);
        prefetchNextNames(check.lookahead, check.names, next, ahead);
        const bool endsLine = piece[length - 1] == '\n';
        // What a finding on this piece can show of its line; gone with the next read.
        check.sink->source = SourceExcerpt{piece, length, SourcePlace{check.line, check.column}};
        const bool goesOn = checkPiece(walk, piece, length);
        check.sink->source.text = nullptr;
        if (!goesOn)
            return CheckResult::Read;
        if (endsLine) {
            ++check.line;
            check.column = 1;
            walk.longLineReported = false;
            walk.hiddenTextReported = false;
        } else {
            check.column += length;
        }
    }
    reportHeld(walk);
    noteTrailingStops(walk);
    reportIncompleteHeader(walk);
    return CheckResult::Read;
}

CheckResult walkFile(Check& check) {
    Walk walk{check, HeldFinding{}, {}, false, false, 1};
    return walkLines(walk);
}

} // namespace

namespace {

// `file`, or else the `length` bytes at `text`.
CheckResult checkDefinitions(std::FILE* file, const char* text, std::size_t length,
                             FindingSink& sink, std::FILE* console, PlacedTree* tree) {
    // Large, for the reader's and the stream's buffers: not on the stack.
    const std::unique_ptr<Check> check(new (std::nothrow) Check());
    if (check == nullptr)
        return CheckResult::OutOfMemory;
    if (file != nullptr)
        attachLineReader(check->reader, file);
    else
        attachLineReaderToText(check->reader, text, length);
    CheckResult result = CheckResult::OutOfMemory;
    if (startCheck(*check, sink, console, tree))
        result = walkFile(*check);
    return result;
}

} // namespace

CheckResult checkDefinitionFile(std::FILE* file, FindingSink& sink, std::FILE* console,
                                PlacedTree* tree) {
    return checkDefinitions(file, nullptr, 0, sink, console, tree);
}

CheckResult checkDefinitionText(const char* text, std::size_t length, FindingSink& sink,
                                std::FILE* console, PlacedTree* tree) {
    return checkDefinitions(nullptr, text, length, sink, console, tree);
}
