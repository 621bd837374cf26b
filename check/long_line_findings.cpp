// Lines longer than travix reads at once: what the cut makes of the line's start and its rest.
#include "long_line_findings.h"

#include "run_end_findings.h"

namespace {

void reportLongLine(Walk& walk, const char* piece, MessageId id) {
    walk.longLineReported = true;
    report(*walk.check.sink, id, placeInPiece(walk.check, piece));
}

} // namespace

void reportLongLineStart(Walk& walk, const char* piece, bool holdsRecord) {
    walk.held.held = false;
    if (!holdsRecord && walk.held.withoutEquals) {
        // A long comment, say: a stop like any other, unless a record follows.
        walk.longLineReported = true;
        holdStopAt(walk, StopKind::LongLineStart, piece);
    } else {
        reportLongLine(walk, piece, MessageId::LongLineStartStops);
    }
}

void reportLongLineRest(Walk& walk, const char* piece, MessageId id) {
    if (!walk.longLineReported)
        reportLongLine(walk, piece, id);
}

void reportLongLineRestStops(Walk& walk, const char* piece, bool holdsRecord) {
    if (walk.longLineReported)
        return;
    if (holdsRecord) {
        reportLongLine(walk, piece, MessageId::LongLineRestStops);
    } else {
        walk.longLineReported = true;
        holdStopAt(walk, StopKind::LongLineRest, piece);
    }
}
