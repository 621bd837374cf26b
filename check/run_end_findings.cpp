// Lines that end travix's run: held while their line may go on, deferred while a record may follow.
#include "run_end_findings.h"

#include "unread_records.h"

#include <string>
#include <utility>

namespace {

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

void holdStop(Walk& walk, StopKind kind, Finding finding) {
    walk.pending.push_back(PendingStop{kind, std::move(finding)});
}

} // namespace

void runEnding(Walk& walk, const char* line, int fields) {
    Check& check = walk.check;
    HeldFinding& held = walk.held;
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

void holdStopAt(Walk& walk, StopKind kind, const char* piece) {
    const MessageId id = kind == StopKind::LongLineStart  ? MessageId::LongLineStartStops
                         : kind == StopKind::LongLineRest ? MessageId::LongLineRestStops
                                                          : MessageId::LineWithoutEquals;
    holdStop(walk, kind, makeFinding(*walk.check.sink, id, placeInPiece(walk.check, piece), {}));
}

void reportStops(Walk& walk) {
    for (PendingStop& stop : walk.pending)
        report(*walk.check.sink, std::move(stop.finding));
    walk.pending.clear();
}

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
