// The four header records in their fixed order, and the rules for accepting each one.
#pragma once

#include "../mib/run_state.h"

#include <cstdint>

// Bits of the header state word, set as each header record is accepted.
enum HeaderBits : std::uint32_t {
    HeaderComplete = 0x01,
    EnterpriseSeen = 0x04,
    UnitSeen = 0x08,
    VersionSeen = 0x10,
    BuildSeen = 0x20,
    AllHeaderRecords = EnterpriseSeen | UnitSeen | VersionSeen | BuildSeen,
};

enum class HeaderRecord { Enterprise, Unit, Version, Build };

// Where a header record's name and number are kept.
struct HeaderSlot {
    char (*name)[LineBufferSize];
    std::int32_t* number;
};

inline HeaderSlot headerField(HeaderValues& header, HeaderRecord record) {
    switch (record) {
    case HeaderRecord::Unit:
        return HeaderSlot{&header.unitName, &header.unitNumber};
    case HeaderRecord::Version:
        return HeaderSlot{&header.versionName, &header.versionNumber};
    case HeaderRecord::Build:
        return HeaderSlot{&header.buildName, &header.buildNumber};
    case HeaderRecord::Enterprise:
        break;
    }
    return HeaderSlot{&header.enterpriseName, &header.enterpriseNumber};
}

// A header record's name and number, as accepted.
struct HeaderField {
    const char* name;
    std::int32_t number;
};

inline HeaderField headerField(const HeaderValues& header, HeaderRecord record) {
    const HeaderSlot slot = headerField(const_cast<HeaderValues&>(header), record);
    return HeaderField{*slot.name, *slot.number};
}

enum class HeaderOutcome {
    Accepted,
    NotScanned,            // the line does not read as "name = number"
    UnitRepeatsEnterprise, // the unit name is the enterprise name, ignoring case
};

// The record the next line holding "=" is, by the records accepted so far.
HeaderRecord nextHeaderRecord(std::uint32_t headerState);

// Scans `line` as the next header record into `header`. An accepted record's name is lower-cased
// and its bit set, and HeaderComplete with the fourth.
HeaderOutcome acceptHeaderRecord(std::uint32_t& headerState, HeaderValues& header,
                                 const char* line);
