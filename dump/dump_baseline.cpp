// The baseline is read and compared by travix-check's own code, so both programs refuse the same.
#include "dump_baseline.h"

#include "../check/baseline.h"
#include "../check/baseline_source.h"
#include "../check/messages.h"

#include <cstring>

// Fills `baseline` with travix-check's own reader; the caller frees it whether this succeeds or
// fails.
bool startDumpBaseline(DumpBaseline& baseline, const char* path, std::FILE* console,
                       std::FILE* err) {
    baseline.path = path;
    // Findings name "-" <stdin>, as travix-check does.
    baseline.shown = std::strcmp(path, "-") == 0 ? "<stdin>" : path;
    return readBaseline("travix-dump", path, baseline.released, console, err);
}

void freeDumpBaseline(DumpBaseline& baseline) {
    baseline.released = PlacedTree{};
}

BaselineVerdict compareDumpBaseline(DumpBaseline& baseline, const PlacedTree& current,
                                    FindingSink& sink, const char* definitionPath, std::FILE* err) {
    // A tree whose storage filled up is incomplete, so it is not compared with the baseline.
    if (current.full) {
        tellTrouble(err, "travix-dump", MessageId::OutOfMemoryReading, {definitionPath});
        return BaselineVerdict::Trouble;
    }
    // Moved counts only the errors the comparison adds. Errors the walk already found are left
    // out, so the count is taken first.
    const std::uint64_t errorsBefore = sink.errors;
    const bool hideWarnings = sink.hideWarnings;
    // The comparison's warnings are always shown, and the caller's setting is put back afterwards.
    sink.hideWarnings = false;
    std::string otherDevice;
    const BaselineOutcome outcome =
        compareWithBaseline(baseline.released, baseline.shown, current, sink, otherDevice);
    sink.hideWarnings = hideWarnings;
    switch (outcome) {
    case BaselineOutcome::Compared:
        return sink.errors > errorsBefore ? BaselineVerdict::Moved : BaselineVerdict::Kept;
    case BaselineOutcome::OtherDevice:
        tellTrouble(err, "travix-dump", MessageId::NotOfBaselineDevice,
                    {definitionPath, baseline.shown, otherDevice});
        return BaselineVerdict::Trouble;
    case BaselineOutcome::OutOfMemory:
        // Running out of memory leaves the switch for the message below it.
        break;
    }
    tellTrouble(err, "travix-dump", MessageId::OutOfMemoryComparing, {definitionPath});
    return BaselineVerdict::Trouble;
}
