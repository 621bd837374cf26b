// The header records' order and acceptance, shared by the converter and the checker.
#include "header_sequence.h"

#include "../mib/ascii_names.h"
#include "record_scan.h"

#include <cstring>

HeaderRecord nextHeaderRecord(std::uint32_t headerState) {
    if (!(headerState & EnterpriseSeen))
        return HeaderRecord::Enterprise;
    if (!(headerState & UnitSeen))
        return HeaderRecord::Unit;
    if (!(headerState & VersionSeen))
        return HeaderRecord::Version;
    return HeaderRecord::Build;
}

// Called four times a run: kept out of the read loop, which every object record goes through.
[[gnu::noinline]] HeaderOutcome acceptHeaderRecord(std::uint32_t& headerState, HeaderValues& header,
                                                   const char* line) {
    const HeaderRecord record = nextHeaderRecord(headerState);
    const HeaderSlot slot = headerField(header, record);
    const std::uint32_t seenBits[] = {EnterpriseSeen, UnitSeen, VersionSeen, BuildSeen};
    const std::uint32_t seen = seenBits[static_cast<int>(record)];
    if (scanHeaderRecord(line, *slot.name, *slot.number) < 2)
        return HeaderOutcome::NotScanned;
    // Only the unit name is compared with another; the enterprise name is lower-cased already.
    if (seen == UnitSeen &&
        equalIgnoringAsciiCase(header.unitName, std::strlen(header.unitName), header.enterpriseName,
                               std::strlen(header.enterpriseName)))
        return HeaderOutcome::UnitRepeatsEnterprise;
    lowerCaseAscii(*slot.name);
    headerState |= seen;
    if ((headerState & AllHeaderRecords) == AllHeaderRecords)
        headerState |= HeaderComplete;
    return HeaderOutcome::Accepted;
}
