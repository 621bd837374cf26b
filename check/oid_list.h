// The OIDs of a module's nodes and objects, by travix's names: from a walk over a definition file
// or from the text of a MIB travix wrote. A baseline is compared by them (baseline.h).
#pragma once

#include "definition_check.h"
#include "findings.h"

#include <cstddef>
#include <cstdint>

struct OidEntry {
    std::size_t nameAt; // in the list's text, NUL-terminated
    std::size_t keyAt;  // the name as compared: the name itself, or its folded form (below)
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
    bool descriptors; // the names are SMIv2 descriptors, read from a strict module
};

void startOidList(OidList& list);
void freeOidList(OidList& list);

inline const char* oidEntryName(const OidList& list, const OidEntry& entry) {
    return list.text + entry.nameAt;
}

inline const char* oidEntryKey(const OidList& list, const OidEntry& entry) {
    return list.text + entry.keyAt;
}

inline const char* oidEntryOid(const OidList& list, const OidEntry& entry) {
    return list.text + entry.oidAt;
}

// Adds an entry named by the `length` bytes at `name`, under `parent` (NoOidEntry: under
// enterprises) with the last arc `arc`; its index, or NoOidEntry when memory ran out.
std::uint32_t addOidEntry(OidList& list, const char* name, std::size_t length, std::uint32_t parent,
                          std::int32_t arc, SourcePlace place, bool header);

// Compares names as SMIv2 descriptors: every entry's key becomes its name without '-', '_' and
// '.', in lower case ("if-table-if-entry" and "ifTableIfEntry" both "iftableifentry"), less its
// first `skip` characters (a descriptor prefix). False when memory ran out.
bool foldOidKeys(OidList& list, std::size_t skip);

// The enterprise, unit, version and build entries, from the build node up; false without one.
bool oidHeaderEntries(const OidList& list, std::uint32_t (&header)[4]);

// Told what a walk places, it lists every header node, node and object with its OID.
WalkObserver oidListCollector(OidList& list);

// Whether the bytes are a MIB travix wrote (it starts "--file: ").
bool isTravixMib(const char* text, std::size_t length);

// Lists the nodes and objects of a MIB travix wrote, `length` bytes at `text`.
void readTravixMib(OidList& list, const char* text, std::size_t length);

// Whether the bytes are a strict SMIv2 module, as travix-dump writes one: its first line is
// "NAME DEFINITIONS ::= BEGIN".
bool isStrictModule(const char* text, std::size_t length);

// Lists the nodes and objects of a strict module travix-dump wrote, by their descriptors: the
// header nodes (the build node is the MODULE-IDENTITY), the nodes and the objects, but not the
// conformance node and what is under it, which no definition file holds.
void readStrictModule(OidList& list, const char* text, std::size_t length);
