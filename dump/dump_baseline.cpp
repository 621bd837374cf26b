// The baseline is read and compared by travix-check's own code, so both programs refuse the same.
#include "dump_baseline.h"

#include "../check/baseline.h"
#include "../check/baseline_source.h"
#include "../check/messages.h"
#include "../check/release_rules.h"

#include <cstring>
#include <string>
#include <unordered_set>

bool startDumpBaseline(DumpBaseline& baseline, const char* path, std::FILE* console,
                       std::FILE* err) {
    baseline.path = path;
    baseline.shown = std::strcmp(path, "-") == 0 ? "<stdin>" : path;
    return readBaseline("travix-dump", path, baseline.released, console, err);
}

void freeDumpBaseline(DumpBaseline& baseline) {
    baseline.released = PlacedTree{};
}

BaselineVerdict compareDumpBaseline(DumpBaseline& baseline, const PlacedTree& current,
                                    FindingSink& sink, const char* definitionPath, std::FILE* err) {
    if (current.full) {
        tellTrouble(err, "travix-dump", MessageId::OutOfMemoryReading, {definitionPath});
        return BaselineVerdict::Trouble;
    }
    const std::uint64_t errorsBefore = sink.errors;
    const bool hideWarnings = sink.hideWarnings;
    sink.hideWarnings = false;
    std::string otherDevice;
    const BaselineOutcome outcome =
        compareWithBaseline(baseline.released, baseline.shown, current, sink, otherDevice);
    if (outcome == BaselineOutcome::Compared)
        checkReleasedTypes(baseline.released, baseline.shown, current, sink);
    sink.hideWarnings = hideWarnings;
    switch (outcome) {
    case BaselineOutcome::Compared:
        return sink.errors > errorsBefore ? BaselineVerdict::Moved : BaselineVerdict::Kept;
    case BaselineOutcome::OtherDevice:
        tellTrouble(err, "travix-dump", MessageId::NotOfBaselineDevice,
                    {definitionPath, baseline.shown, otherDevice});
        return BaselineVerdict::Trouble;
    case BaselineOutcome::OutOfMemory:
        break;
    }
    tellTrouble(err, "travix-dump", MessageId::OutOfMemoryComparing, {definitionPath});
    return BaselineVerdict::Trouble;
}

namespace {

// The arcs below the build node, so that a new version or build, whose subtree is its own, still
// matches its released objects.
std::string belowBuild(const PlacedTree& tree, std::uint32_t index) {
    const std::string build = arcsBelowEnterprises(tree, tree.build);
    const std::string oid = arcsBelowEnterprises(tree, index);
    return oid.compare(0, build.size(), build) == 0 ? oid.substr(build.size()) : std::string();
}

} // namespace

void markReleased(const DumpBaseline& baseline, DumpModule& module) {
    const PlacedTree& released = baseline.released;
    std::unordered_set<std::string> oids;
    if (released.build == NoPlacedEntry || module.tree.build == NoPlacedEntry)
        return;
    for (std::size_t i = 0; i < released.entries.size(); ++i)
        if (released.entries[i].kind != PlacedKind::Header)
            oids.insert(belowBuild(released, static_cast<std::uint32_t>(i)));
    module.released.assign(module.tree.entries.size(), false);
    for (std::size_t i = 0; i < module.tree.entries.size(); ++i)
        module.released[i] = module.tree.entries[i].kind == PlacedKind::Header ||
                             oids.count(belowBuild(module.tree, static_cast<std::uint32_t>(i))) > 0;
}
