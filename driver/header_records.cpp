// The four header records, taken strictly in order: enterprise, unit, version, build.
#include "conversion_state.h"

namespace {

bool failOpeningForWriting(const Conversion& run) {
    std::fprintf(run.console, "Can't open %s for writing\r\n", run.mibPath);
    return false;
}

// The stream opened at the unit record is replaced by a fresh one once the header is complete.
bool completeHeader(Conversion& run) {
    closeMibStream(run.mib);
    if (!openMibFile(run))
        return failOpeningForWriting(run);
    writeModuleHeader(run.writer, run.mibPath, run.header);
    return true;
}

void reportUnscanned(const Conversion& run, HeaderRecord record) {
    switch (record) {
    case HeaderRecord::Enterprise:
        // This message has never had a line end; the summary follows on the same line.
        std::fprintf(run.console, "\r\nError retrieving Enterprise Number from [%s]", run.line);
        break;
    case HeaderRecord::Unit:
        std::fprintf(run.console, "Error retrieving Unit Number from [%s]\r\n", run.line);
        break;
    case HeaderRecord::Version:
        std::fprintf(run.console, "Error retrieving Version Number from [%s]\r\n", run.line);
        break;
    case HeaderRecord::Build:
        std::fprintf(run.console, "Error retrieving Build Number from [%s]\r\n", run.line);
        break;
    }
}

} // namespace

bool takeHeaderRecord(Conversion& run) {
    const HeaderRecord record = nextHeaderRecord(run.headerState);
    switch (acceptHeaderRecord(run.headerState, run.header, run.line)) {
    case HeaderOutcome::NotScanned:
        reportUnscanned(run, record);
        return false;
    case HeaderOutcome::UnitRepeatsEnterprise:
        std::fprintf(run.console,
                     "Enterprise Name and Unit Type strings are the same [%s].\r\n"
                     "Please re-configure the Enterprise Name.\r\n",
                     run.header.enterpriseName);
        return false;
    case HeaderOutcome::Accepted:
        break;
    }
    if (record == HeaderRecord::Unit && !openMibFile(run))
        return failOpeningForWriting(run);
    if (run.headerState & HeaderComplete)
        return completeHeader(run);
    return true;
}
