// The header records' findings: a record travix cannot take, and a header that ends early.
#include "header_findings.h"

#include "../driver/record_scan.h"
#include "unread_records.h"

#include <string>

namespace {

// Whether a line that failed as a header record looks like a comment: the format has none.
bool looksLikeComment(const char* line) {
    // Leading blanks are skipped first, so "  # x = 1" also looks like a comment.
    const char* first = skipBlanks(line);
    return *first == '#' || *first == ';' || *first == '!' || (first[0] == '/' && first[1] == '/');
}

} // namespace

const char* headerRecordName(HeaderRecord record) {
    switch (record) {
    case HeaderRecord::Enterprise:
        return "enterprise";
    case HeaderRecord::Unit:
        return "unit";
    case HeaderRecord::Version:
        return "version";
    case HeaderRecord::Build:
        break;
    }
    // Build falls out of the switch to this return, so any value not listed is named build as
    // well.
    return "build";
}

void reportHeaderFailure(Check& check, HeaderRecord record, HeaderOutcome outcome,
                         const char* line) {
    // A unit repeating the enterprise gets its own message, placed at the record's name rather
    // than at a scan fault.
    if (outcome == HeaderOutcome::UnitRepeatsEnterprise) {
        const ScannedWord name = scanRecordName(line);
        report(*check.sink, MessageId::UnitIsEnterprise, placeInPiece(check, name.start),
               escapedText(name.start, name.length));
        return;
    }
    const char* at = line;
    // A negative problem means the name and '=' scanned, so the fault lies after '=' and is
    // counted as problem 3.
    int problem = nameAndEqualsProblem(line, at);
    if (problem < 0)
        problem = 3; // no number after '='
    std::string bytes;
    const std::uint64_t before = bytesBeforeEquals(line, at, bytes);
    // The message is told whether the failed record is version or build, the last two of the four.
    const bool fileWritten = record == HeaderRecord::Version || record == HeaderRecord::Build;
    ScannedWord path{};
    char letter = 0;
    std::int32_t number = 0;
    // The line is also tried as an object record, so the message can say when it would have
    // scanned as one.
    const bool objectRecord = scanObjectRecord(line, path, letter, number) == 3;
    report(*check.sink, MessageId::HeaderRecordUnread, placeInPiece(check, at),
           headerRecordName(record), problem, before, bytes, fileWritten, looksLikeComment(line),
           objectRecord);
}

// A completed header says nothing; otherwise the finding sits at column 1 of the last line read,
// with the count of seen bits: enterprise and unit seen gives 2 accepted and the unit flag true.
void reportIncompleteHeader(Walk& walk) {
    const std::uint32_t state = walk.check.headerState;
    if (state & HeaderComplete)
        return;
    const std::uint32_t records[] = {EnterpriseSeen, UnitSeen, VersionSeen, BuildSeen};
    int accepted = 0;
    for (std::uint32_t bit : records)
        accepted += (state & bit) ? 1 : 0;
    report(*walk.check.sink, MessageId::HeaderEndsEarly, SourcePlace{walk.lastLine, 1}, accepted,
           (state & UnitSeen) != 0);
}
