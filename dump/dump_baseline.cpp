// The baseline is read and compared by travix-check's own code, so both programs refuse the same.
#include "dump_baseline.h"

#include "../check/baseline.h"
#include "../check/baseline_source.h"

#include <cstring>

namespace {

void headerAcceptedByBoth(void* context, HeaderRecord record, const HeaderValues& header,
                          SourcePlace place) {
    for (const WalkObserver& observer : static_cast<DumpBaseline*>(context)->pair)
        observer.headerAccepted(observer.context, record, header, place);
}

void placedInBoth(void* context, const PlacedItem& item, SourcePlace record, const char* path,
                  std::size_t pathLength, char typeLetter) {
    for (const WalkObserver& observer : static_cast<DumpBaseline*>(context)->pair)
        observer.placed(observer.context, item, record, path, pathLength, typeLetter);
}

} // namespace

bool startDumpBaseline(DumpBaseline& baseline, const char* path, std::FILE* console,
                       std::FILE* err) {
    baseline.path = path;
    baseline.shown = std::strcmp(path, "-") == 0 ? "<stdin>" : path;
    startOidList(baseline.released);
    startOidList(baseline.current);
    return readBaseline("travix-dump", path, baseline.released, console, err);
}

void freeDumpBaseline(DumpBaseline& baseline) {
    freeOidList(baseline.released);
    freeOidList(baseline.current);
}

WalkObserver alsoListOids(DumpBaseline& baseline, const WalkObserver& module) {
    baseline.pair[0] = module;
    baseline.pair[1] = oidListCollector(baseline.current);
    return WalkObserver{headerAcceptedByBoth, placedInBoth, &baseline};
}

BaselineVerdict compareDumpBaseline(DumpBaseline& baseline, FindingSink& sink,
                                    const char* definitionPath, std::FILE* err) {
    if (baseline.current.outOfMemory) {
        std::fprintf(err, "travix-dump: out of memory reading %s\n", definitionPath);
        return BaselineVerdict::Trouble;
    }
    const std::uint64_t errorsBefore = sink.errors;
    const bool hideWarnings = sink.hideWarnings;
    sink.hideWarnings = false;
    std::string otherDevice;
    const BaselineOutcome outcome =
        compareWithBaseline(baseline.released, baseline.shown, baseline.current, sink, otherDevice);
    sink.hideWarnings = hideWarnings;
    switch (outcome) {
    case BaselineOutcome::Compared:
        return sink.errors > errorsBefore ? BaselineVerdict::Moved : BaselineVerdict::Kept;
    case BaselineOutcome::OtherDevice:
        std::fprintf(err, "travix-dump: %s is not of the device of its baseline %s: %s\n",
                     definitionPath, baseline.shown, otherDevice.c_str());
        return BaselineVerdict::Trouble;
    case BaselineOutcome::OutOfMemory:
        break;
    }
    std::fprintf(err, "travix-dump: out of memory comparing %s with its baseline\n",
                 definitionPath);
    return BaselineVerdict::Trouble;
}
