// Reading a definition file as travix does, piece by piece, and what each piece comes to: an
// ignored line, a header record, an object record placed, or the end of travix's run. The checker
// goes on past the point where travix would stop, as if the line that stops it were not there, so
// that one run finds every fault; a failed header record does end the check.
#include "definition_check.h"

#include "../driver/record_scan.h"
#include "check_state.h"
#include "header_findings.h"
#include "unread_records.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A lone CR or a NUL ends a line's text where it stands; what follows in the piece is never
// read. That matters when it holds a record: lines ended by CR alone, for one. True when found.
bool checkHiddenText(Check& check, const char* piece, std::size_t length) {
    std::size_t end = length;
    if (end > 0 && piece[end - 1] == '\n')
        --end;
    if (end > 0 && piece[end - 1] == '\r' && end < length)
        --end;
    for (std::size_t i = 0; i < end; ++i) {
        if (piece[i] != '\r' && piece[i] != '\0')
            continue;
        if (std::memchr(piece + i + 1, '=', end - i - 1) == nullptr)
            return false;
        report(*check.sink, MessageId::TextAfterLineEnd, placeInPiece(check, piece + i),
               piece[i] == '\0');
        return true;
    }
    return false;
}

// Takes a line holding "=" as the next header record; false when travix's run ends at it.
bool takeHeaderRecord(Check& check, const char* line) {
    const HeaderRecord record = nextHeaderRecord(check.headerState);
    const HeaderOutcome outcome = acceptHeaderRecord(check.headerState, check.header, line);
    if (outcome != HeaderOutcome::Accepted) {
        reportHeaderFailure(check, record, outcome, line);
        return false;
    }
    checkHeaderName(check, record);
    if (check.observer != nullptr)
        check.observer->headerAccepted(check.observer->context, record, check.header,
                                       placeInPiece(check, scanRecordName(line).start));
    if (check.headerState & HeaderComplete)
        writeModuleHeader(check.writer, "", check.header);
    return true;
}

// Why an object line that does not scan ends the run, and where, as ObjectRecordUnread counts
// it.
int objectScanProblem(const char* line, int fields, const char*& at) {
    if (fields < 2) {
        const int problem = nameAndEqualsProblem(line, at);
        return problem < 0 ? 3 : problem; // 3: no type letter after '='
    }
    const ScannedWord path = scanRecordName(line);
    at = skipBlanks(skipBlanks(path.start + path.length) + 1) + 1;
    if (*at != ',')
        return 4;
    at = skipBlanks(at + 1);
    return 5;
}

// The finding for an object line that ends travix's run: a line without "=", or one that does
// not scan.
void runEnding(HeldFinding& held, Check& check, const char* line, int fields) {
    held.held = true;
    held.withoutEquals = !hasEquals(line);
    if (held.withoutEquals) {
        held.finding =
            makeFinding(*check.sink, MessageId::LineWithoutEquals, placeInPiece(check, line), {});
        return;
    }
    const char* at = line;
    const int problem = objectScanProblem(line, fields, at);
    std::string bytes;
    const std::uint64_t before = bytesBeforeEquals(line, at, bytes);
    // The advice for what is wrong, not for what is right already.
    const int advice = fields < 2 && *at == '=' ? 1 : fields == 2 ? 2 : 0;
    held.finding = makeFinding(*check.sink, MessageId::ObjectRecordUnread, placeInPiece(check, at),
                               {problem, before, bytes, advice});
}

void reportLongLine(Walk& walk, const char* piece, MessageId id) {
    walk.longLineReported = true;
    report(*walk.check.sink, id, placeInPiece(walk.check, piece));
}

// A stop, with the finding it comes to if a record follows.
void holdStop(Walk& walk, StopKind kind, Finding finding) {
    walk.pending.push_back(PendingStop{kind, std::move(finding)});
}

void holdStopAt(Walk& walk, StopKind kind, const char* piece) {
    const MessageId id = kind == StopKind::LongLineStart  ? MessageId::LongLineStartStops
                         : kind == StopKind::LongLineRest ? MessageId::LongLineRestStops
                                                          : MessageId::LineWithoutEquals;
    holdStop(walk, kind, makeFinding(*walk.check.sink, id, placeInPiece(walk.check, piece), {}));
}

// A record follows the stops held so far: each of them loses it.
void reportStops(Walk& walk) {
    for (PendingStop& stop : walk.pending)
        report(*walk.check.sink, std::move(stop.finding));
    walk.pending.clear();
}

// The file ends with no record after the stops: travix stops, but loses nothing. Told once.
void noteTrailingStops(Walk& walk) {
    if (walk.pending.empty())
        return;
    const PendingStop& first = walk.pending.front();
    remark(*walk.check.sink, MessageId::TrailingStopLosesNothing, first.finding.place,
           first.kind == StopKind::LongLineRest);
    walk.pending.clear();
}

void reportHeld(Walk& walk) {
    if (!walk.held.held)
        return;
    walk.held.held = false;
    // A line without "=" waits for a record after it; a record that does not scan is lost itself.
    if (walk.held.withoutEquals) {
        holdStop(walk, StopKind::LineWithoutEquals, std::move(walk.held.finding));
        return;
    }
    report(*walk.check.sink, std::move(walk.held.finding));
}

// The checks first, then whoever observes the walk.
void placedInWalk(void* context, const PlacedItem& item) {
    Check& check = *static_cast<Check*>(context);
    checkPlaced(context, item);
    if (check.observer != nullptr)
        check.observer->placed(check.observer->context, item, placeInPiece(check, check.path),
                               check.path, check.pathLength, check.typeLetter, check.number);
}

void placeRecord(Check& check, const ScannedWord& path, char typeLetter, std::int32_t number) {
    check.path = path.start;
    check.pathLength = path.length;
    check.typeLetter = typeLetter;
    check.number = number;
    placeObjectTelling(check.writer, path.start, path.length, typeLetter, check.listener);
}

void tellTravixStops(Walk& walk, SourcePlace place) {
    const WalkObserver* observer = walk.check.observer;
    if (walk.travixStopped || observer == nullptr)
        return;
    walk.travixStopped = true;
    observer->travixStops(observer->context, place);
}

// One piece of a line; false when the check of the file ends.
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
    if (firstRest && walk.held.held) {
        walk.held.held = false;
        if (!holdsRecord && walk.held.withoutEquals) {
            // A long comment, say: a stop like any other, unless a record follows.
            walk.longLineReported = true;
            holdStopAt(walk, StopKind::LongLineStart, piece);
        } else {
            reportLongLine(walk, piece, MessageId::LongLineStartStops);
        }
    }
    if (!walk.hiddenTextReported)
        walk.hiddenTextReported = checkHiddenText(check, piece, length);

    if (!(check.headerState & HeaderComplete)) {
        trimLineEnd(piece);
        if (!hasEquals(piece))
            return true;
        if (restOfLine && !walk.longLineReported)
            reportLongLine(walk, piece, MessageId::LongLineRestIsHeaderRecord);
        if (takeHeaderRecord(check, piece))
            return true;
        tellTravixStops(walk, placeInPiece(check, piece));
        return false;
    }

    ScannedWord path{};
    char typeLetter = '\0';
    std::int32_t number = 0;
    const int fields = scanObjectRecord(piece, path, typeLetter, number);
    if (fields == 3) {
        if (restOfLine && !walk.longLineReported)
            reportLongLine(walk, piece, MessageId::LongLineRestIsRecord);
        placeRecord(check, path, typeLetter, number);
        return true;
    }
    // travix's run ends at any line of the records that does not scan whole.
    tellTravixStops(walk, placeInPiece(check, piece));
    trimLineEnd(piece);
    if (restOfLine) {
        if (walk.longLineReported)
            return true;
        if (holdsRecord) {
            reportLongLine(walk, piece, MessageId::LongLineRestStops);
        } else {
            walk.longLineReported = true;
            holdStopAt(walk, StopKind::LongLineRest, piece);
        }
        return true;
    }
    runEnding(walk.held, check, piece, fields);
    if (!goesOn)
        reportHeld(walk);
    return true;
}

// The reader is attached already, to a file or to a text.
bool startCheck(Check& check, FindingSink& sink, std::FILE* console, const WalkObserver* observer) {
    check.sink = &sink;
    check.observer = observer;
    check.headerState = 0;
    clearRunState(check.header, check.counters, check.paths);
    resetMibStream(check.mib);
    check.listener = PlacementListener{placedInWalk, &check};
    check.writer = MibWriter{&check.mib, &check.counters, &check.paths, console};
    check.namesFullReported = false;
    check.line = 1;
    check.column = 1;
    if (!startNameTable(check.names))
        return false;
    // The module imports the node its header hangs under.
    const char imports[] = "enterprises";
    NameDefinition imported{NameKind::Imported, SourcePlace{0, 0}};
    NameDefinition unused{};
    defineName(check.names, imports, sizeof imports - 1, hashName(imports, sizeof imports - 1),
               imported, unused);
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
    Walk walk{check, false, HeldFinding{}, {}, false, false, 1};
    return walkLines(walk);
}

} // namespace

namespace {

// `file`, or else the `length` bytes at `text`.
CheckResult checkDefinitions(std::FILE* file, const char* text, std::size_t length,
                             FindingSink& sink, std::FILE* console, const WalkObserver* observer) {
    // Large, for the reader's and the stream's buffers: not on the stack.
    Check* check = static_cast<Check*>(std::calloc(1, sizeof(Check)));
    if (check == nullptr)
        return CheckResult::OutOfMemory;
    if (file != nullptr)
        attachLineReader(check->reader, file);
    else
        attachLineReaderToText(check->reader, text, length);
    CheckResult result = CheckResult::OutOfMemory;
    if (startCheck(*check, sink, console, observer))
        result = walkFile(*check);
    freeNameTable(check->names);
    std::free(check);
    return result;
}

} // namespace

CheckResult checkDefinitionFile(std::FILE* file, FindingSink& sink, std::FILE* console,
                                const WalkObserver* observer) {
    return checkDefinitions(file, nullptr, 0, sink, console, observer);
}

CheckResult checkDefinitionText(const char* text, std::size_t length, FindingSink& sink,
                                std::FILE* console, const WalkObserver* observer) {
    return checkDefinitions(nullptr, text, length, sink, console, observer);
}
