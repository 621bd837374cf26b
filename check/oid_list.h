// The OIDs of a module's nodes and objects, by travix's names: from a walk over a definition file
// or from the text of a MIB travix wrote. A baseline is compared by them (baseline.h).
#pragma once

#include "definition_check.h"
#include "findings.h"

#include <cstddef>
#include <cstdint>

struct OidEntry {
    std::size_t nameAt; // in the list's text, NUL-terminated
    std::size_t oidAt;  // the arcs below `enterprises`, dotted: "555.5.2.7.1.3"
    SourcePlace place;  // where it is defined
    std::uint32_t parent;
    bool header; // one of the four header nodes
};

constexpr std::uint32_t NoOidEntry = 0xffffffffu;

struct OidList {
    OidEntry* entries;
    std::size_t count;
    std::size_t capacity;
    char* text;
    std::size_t textUsed;
    std::size_t textCapacity;
    std::uint32_t open[PathTableLevels]; // the entry open at each depth; depth 0 the build node
    std::uint32_t build;                 // the build node, or NoOidEntry
    bool outOfMemory;
};

void startOidList(OidList& list);
void freeOidList(OidList& list);

inline const char* oidEntryName(const OidList& list, const OidEntry& entry) {
    return list.text + entry.nameAt;
}

inline const char* oidEntryOid(const OidList& list, const OidEntry& entry) {
    return list.text + entry.oidAt;
}

// Told what a walk places, it lists every header node, node and object with its OID.
WalkObserver oidListCollector(OidList& list);

// Whether the bytes are a MIB travix wrote (it starts "--file: ").
bool isTravixMib(const char* text, std::size_t length);

// Lists the nodes and objects of a MIB travix wrote, `length` bytes at `text`.
void readTravixMib(OidList& list, const char* text, std::size_t length);
