// Reading a definition file as travix does, piece by piece, and what each piece comes to: an
// ignored line, a header record, an object record placed, or the end of travix's run. The checker
// goes on past the point where travix would stop, as if the line that stops it were not there, so
// that one run finds every fault; a failed header record does end the check.
#include "definition_check.h"

#include "../driver/record_scan.h"
#include "check_state.h"

#include <cstdlib>
#include <cstring>

namespace {

const char* const WholeRunLost = "no record from here on reaches the MIB";

// A piece of a line that ends the run, held back while it is not known whether its line goes on
// (when it does, the finding is about the long line instead).
struct HeldFinding {
    bool held;
    SourcePlace place;
    CheckId check;
    Message message;
};

// A line that stops travix's run without holding a record: it loses something only when a record
// follows it, which is not known until one does (or the file ends).
enum class StopKind {
    LineWithoutEquals, // a line without "=" after the header: blank, a comment, a Ctrl-Z
    LongLineRest,      // the rest of a long line, without "=": blank padding, say
    LongLineStart,     // a long line whose first 82 characters and second piece lack "="
};

struct PendingStop {
    SourcePlace place;
    StopKind kind;
};

struct PendingStops {
    PendingStop* stops; // malloc'd; given back when the walk ends
    std::size_t count;
    std::size_t capacity;
    bool outOfMemory; // past this, further stops are not kept: the first ones tell enough
};

struct Walk {
    Check& check;
    bool travixStopped; // told to the observer
    HeldFinding held;
    PendingStops pending;
    bool longLineReported;   // for the line being read
    bool hiddenTextReported; // for the line being read: once is enough for a file of CR line ends
    std::uint64_t lastLine;
};

bool hasEquals(const char* text) {
    return holdsEquals(text, std::strlen(text));
}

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
        Message message;
        clearMessage(message);
        appendText(message, piece[i] == '\r' ? "a carriage return" : "a NUL byte");
        appendText(message, " in mid-line ends the line here: travix never reads the rest of it, "
                            "which holds a record; ");
        appendText(message, piece[i] == '\r' ? "end lines with LF or CR LF" : "remove the byte");
        reportFinding(*check.sink, placeInPiece(check, piece + i), CheckId::IgnoredText, message);
        return true;
    }
    return false;
}

// What is wrong in the "name =" part of a record that does not scan (its first word a path in an
// object record), and where; null when that part reads well, with `at` on the field after it.
const char* nameAndEqualsProblem(const char* line, bool isPath, const char*& at) {
    const ScannedWord name = scanRecordName(line);
    if (const void* equals = std::memchr(name.start, '=', name.length)) {
        at = static_cast<const char*>(equals);
        if (at != name.start)
            return "no blank before '='";
        return isPath ? "no path before '='" : "no name before '='";
    }
    at = skipBlanks(name.start + name.length);
    if (*at != '=')
        return isPath ? "expected '=' after the path" : "expected '=' after the name";
    at = skipBlanks(at + 1);
    return nullptr;
}

// When bytes past ASCII stand right before the '=' at `equals` (a no-break space, say, which an
// editor shows as a blank), says which: travix takes them for part of the name.
void appendBytesBeforeEquals(Message& message, const char* line, const char* equals) {
    const char* start = equals;
    while (start > line && static_cast<unsigned char>(start[-1]) >= 0x80)
        --start;
    if (start == equals)
        return;
    const std::size_t length = static_cast<std::size_t>(equals - start);
    appendText(message, length == 1 ? ": the byte " : ": the bytes ");
    appendQuoted(message, start, length);
    const bool noBreakSpace = (length == 1 && static_cast<unsigned char>(start[0]) == 0xa0) ||
                              (length == 2 && static_cast<unsigned char>(start[0]) == 0xc2 &&
                               static_cast<unsigned char>(start[1]) == 0xa0);
    if (noBreakSpace)
        appendText(message,
                   length == 1 ? ", a no-break space in Latin-1," : ", a no-break space in UTF-8,");
    appendText(message, length == 1 ? " before it is not ASCII, so no blank to travix"
                                    : " before it are not ASCII, so no blank to travix");
}

// Whether a line that failed as a header record looks like a comment: the format has none.
bool looksLikeComment(const char* line) {
    const char* first = skipBlanks(line);
    return *first == '#' || *first == ';' || *first == '!' || (first[0] == '/' && first[1] == '/');
}

// What a header record that does not scan looks like, and where.
const char* headerScanProblem(const char* line, const char*& at) {
    if (const char* problem = nameAndEqualsProblem(line, false, at))
        return problem;
    return "expected a number after '='";
}

void reportHeaderFailure(Check& check, HeaderRecord record, HeaderOutcome outcome,
                         const char* line) {
    const bool fileWritten = record == HeaderRecord::Version || record == HeaderRecord::Build;
    const char* leaves =
        fileWritten ? "writes a MIB file that holds only END" : "writes no MIB file";
    Message message;
    clearMessage(message);
    if (outcome == HeaderOutcome::UnitRepeatsEnterprise) {
        const ScannedWord name = scanRecordName(line);
        appendText(message, "unit name ");
        appendQuoted(message, name.start, name.length);
        appendText(message, " is the enterprise name: travix stops here and writes no MIB file; "
                            "give the unit type a name of its own");
        reportFinding(*check.sink, placeInPiece(check, name.start), CheckId::ScanError, message);
        return;
    }
    const char* at = line;
    const char* problem = headerScanProblem(line, at);
    appendText(message, headerRecordName(record));
    appendText(message, " record does not read as 'name = number' (");
    appendText(message, problem);
    if (*at == '=')
        appendBytesBeforeEquals(message, line, at);
    appendText(message, "): travix stops here and ");
    appendText(message, leaves);
    if (looksLikeComment(line)) {
        appendText(message, "; the line holds '=', so travix takes it for the ");
        appendText(message, headerRecordName(record));
        appendText(message, " record: the format has no comments, and a line before the "
                            "header records may hold no '='");
    }
    ScannedWord path{};
    char letter = 0;
    std::int32_t number = 0;
    if (scanObjectRecord(line, path, letter, number) == 3)
        appendText(message, "; the line reads as an object record: the four header records, "
                            "enterprise, unit, version and build, come before the objects");
    reportFinding(*check.sink, placeInPiece(check, at), CheckId::ScanError, message);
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

// Why an object line that does not scan ends the run, and where.
const char* objectScanProblem(const char* line, int fields, const char*& at) {
    if (fields < 2) {
        if (const char* problem = nameAndEqualsProblem(line, true, at))
            return problem;
        return "expected a type letter after '='";
    }
    const ScannedWord path = scanRecordName(line);
    at = skipBlanks(skipBlanks(path.start + path.length) + 1) + 1;
    if (*at != ',')
        return "expected ',' directly after the type letter";
    at = skipBlanks(at + 1);
    return "expected a number after ','";
}

// The finding for an object line that ends travix's run: a line without "=", or one that does
// not scan.
void runEnding(HeldFinding& finding, Check& check, const char* line, int fields) {
    finding.held = true;
    finding.place = placeInPiece(check, line);
    finding.check = CheckId::RunStopped;
    clearMessage(finding.message);
    if (!hasEquals(line)) {
        appendText(finding.message, "line without '=' after the header: travix stops here, so ");
        appendText(finding.message, WholeRunLost);
        appendText(finding.message, "; remove the line (blank lines and comments may stand only "
                                    "before the header records end)");
        return;
    }
    const char* at = line;
    const char* problem = objectScanProblem(line, fields, at);
    finding.place = placeInPiece(check, at);
    finding.check = CheckId::ScanError;
    appendText(finding.message, "object record does not read as 'path = letter, number' (");
    appendText(finding.message, problem);
    if (*at == '=')
        appendBytesBeforeEquals(finding.message, line, at);
    appendText(finding.message, "): travix stops here, so ");
    appendText(finding.message, WholeRunLost);
    appendText(finding.message, "; write it as 'path = letter, number'");
    // The advice for what is wrong, not for what is right already.
    if (fields < 2 && *at == '=')
        appendText(finding.message, ", with a blank before '='");
    else if (fields == 2)
        appendText(finding.message, ", with one type letter (c, i, l, b, s or q) and ',' right "
                                    "after it, then the number");
}

void reportLongLine(Walk& walk, const char* piece, const char* whatFollows,
                    const char* after = "") {
    walk.longLineReported = true;
    Message message;
    clearMessage(message);
    appendText(message, "line is longer than 81 characters: travix reads ");
    appendText(message, whatFollows);
    appendText(message, after);
    appendText(message, "; shorten the line");
    reportFinding(*walk.check.sink, placeInPiece(walk.check, piece), CheckId::LineTooLong, message);
}

void holdStop(Walk& walk, SourcePlace place, StopKind kind) {
    PendingStops& pending = walk.pending;
    if (pending.count == pending.capacity && !pending.outOfMemory) {
        const std::size_t grown = pending.capacity < 16 ? 16 : 2 * pending.capacity;
        void* moved = std::realloc(pending.stops, grown * sizeof(PendingStop));
        if (moved == nullptr) {
            pending.outOfMemory = true;
        } else {
            pending.stops = static_cast<PendingStop*>(moved);
            pending.capacity = grown;
        }
    }
    if (pending.count < pending.capacity)
        pending.stops[pending.count++] = PendingStop{place, kind};
}

void reportStop(Walk& walk, const PendingStop& stop) {
    Message message;
    clearMessage(message);
    if (stop.kind == StopKind::LineWithoutEquals) {
        appendText(message, "line without '=' after the header: travix stops here, so ");
        appendText(message, WholeRunLost);
        appendText(message, "; remove the line (blank lines and comments may stand only before "
                            "the header records end, or after the last record)");
        reportFinding(*walk.check.sink, stop.place, CheckId::RunStopped, message);
        return;
    }
    if (stop.kind == StopKind::LongLineStart) {
        appendText(message, "line is longer than 81 characters: travix reads its first 82 "
                            "characters as a line, which do not hold a whole record, so the run "
                            "stops at it and no record from there on reaches the MIB");
    } else {
        appendText(message, "line is longer than 81 characters: travix reads the rest of it, "
                            "from here, as a line of its own, which stops the run: ");
        appendText(message, WholeRunLost);
    }
    appendText(message, "; shorten the line");
    reportFinding(*walk.check.sink, stop.place, CheckId::LineTooLong, message);
}

// A record follows the stops held so far: each of them loses it.
void reportStops(Walk& walk) {
    for (std::size_t i = 0; i < walk.pending.count; ++i)
        reportStop(walk, walk.pending.stops[i]);
    walk.pending.count = 0;
}

// The file ends with no record after the stops: travix stops, but loses nothing. Told once.
void noteTrailingStops(Walk& walk) {
    if (walk.pending.count == 0)
        return;
    Message message;
    clearMessage(message);
    appendText(message, walk.pending.stops[0].kind == StopKind::LongLineRest
                            ? "travix reads the rest of this long line as a line of its own "
                              "and stops there, but no record follows it: nothing is lost"
                            : "travix stops at this line without '=', but no record follows "
                              "it: nothing is lost");
    reportRemark(*walk.check.sink, walk.pending.stops[0].place, message);
    walk.pending.count = 0;
}

void reportHeld(Walk& walk) {
    if (!walk.held.held)
        return;
    walk.held.held = false;
    // A line without "=" waits for a record after it; a record that does not scan is lost itself.
    if (walk.held.check == CheckId::RunStopped) {
        holdStop(walk, walk.held.place, StopKind::LineWithoutEquals);
        return;
    }
    reportFinding(*walk.check.sink, walk.held.place, walk.held.check, walk.held.message);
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
        if (!holdsRecord && walk.held.check == CheckId::RunStopped) {
            // A long comment, say: a stop like any other, unless a record follows.
            walk.longLineReported = true;
            holdStop(walk, placeInPiece(check, piece), StopKind::LongLineStart);
        } else {
            reportLongLine(walk, piece,
                           "its first 82 characters as a line, which do not hold a whole "
                           "record, so the run stops at it and no record from there on reaches "
                           "the MIB");
        }
    }
    if (!walk.hiddenTextReported)
        walk.hiddenTextReported = checkHiddenText(check, piece, length);

    if (!(check.headerState & HeaderComplete)) {
        trimLineEnd(piece);
        if (!hasEquals(piece))
            return true;
        if (restOfLine && !walk.longLineReported)
            reportLongLine(walk, piece, "the rest of it, from here, as a header record of its own");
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
            reportLongLine(walk, piece, "the rest of it, from here, as a record of its own");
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
            reportLongLine(walk, piece,
                           "the rest of it, from here, as a line of its own, which stops the "
                           "run: ",
                           WholeRunLost);
        } else {
            walk.longLineReported = true;
            holdStop(walk, placeInPiece(check, piece), StopKind::LongLineRest);
        }
        return true;
    }
    runEnding(walk.held, check, piece, fields);
    if (!goesOn)
        reportHeld(walk);
    return true;
}

void reportIncompleteHeader(Walk& walk) {
    const std::uint32_t state = walk.check.headerState;
    if (state & HeaderComplete)
        return;
    const std::uint32_t records[] = {EnterpriseSeen, UnitSeen, VersionSeen, BuildSeen};
    int accepted = 0;
    for (std::uint32_t bit : records)
        accepted += (state & bit) ? 1 : 0;
    Message message;
    clearMessage(message);
    appendText(message, "the file ends after ");
    appendNumber(message, accepted);
    appendText(message, " of the four header records (enterprise, unit, version, build): travix "
                        "writes ");
    appendText(message, state & UnitSeen ? "a MIB file that holds only END" : "no MIB file");
    reportFinding(*walk.check.sink, SourcePlace{walk.lastLine, 1}, CheckId::HeaderIncomplete,
                  message);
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
    Walk walk{check, false, HeldFinding{}, PendingStops{nullptr, 0, 0, false}, false, false, 1};
    const CheckResult result = walkLines(walk);
    std::free(walk.pending.stops);
    return result;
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
