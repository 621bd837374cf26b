// The placed tree of one module: every header node, node and object travix places, once, in the
// order travix writes them, with its parent, its arc and the record that placed it. Filled by the
// checker's walk (recordHeaderEntry, recordPlacedEntry, recordTravixStop) or by a reader of a MIB;
// everything beside travix that lists, compares or writes the module reads it, the walk's own
// search for repeated names included. OIDs are computed from it when asked for.
#pragma once

#include "../driver/header_sequence.h"
#include "../mib/placement.h"
#include "findings.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

enum class PlacedKind : std::uint8_t {
    Header,      // the enterprise, unit, version and build nodes, in that order
    Node,        // an intermediate node of a path
    Object,      // an object, with a type letter that has a SYNTAX
    Conformance, // travix-dump's own: the node that holds the group and the compliance statement
    Group,
    Compliance,
};

constexpr std::uint32_t NoPlacedEntry = 0xffffffffu; // the enterprise node hangs under enterprises

// 32 bytes: a module may hold millions. Whether travix stops before the entry and the dots an
// object's path starts with are worked out when asked for (entryAfterStop, leadingDotsOf).
struct PlacedEntry {
    // What names it, as given when added: for the walk, an object's record path
    // ("if_table.if_entry.index"), the part of that path a node stands for ("if_table"), a header
    // name; for a MIB read back, the name the MIB defines.
    const char* name;
    // Of the record that placed it (0 for travix-dump's own statements), and of the record's name.
    // A line past MaxPlacedLine, or a column past MaxPlacedColumn, is kept as that most.
    std::uint64_t line : 48;
    std::uint64_t column : 16;
    std::uint32_t parent;
    std::int32_t arc;
    std::int32_t number; // what an object's record says after its letter; travix does not use it
    std::uint16_t nameLength;
    PlacedKind kind;
    char letter; // an object's type letter; NUL for the others
};

static_assert(sizeof(PlacedEntry) <= 32, "an entry a placed node or object, millions of them");

constexpr std::uint64_t MaxPlacedLine = (std::uint64_t{1} << 48) - 1;
constexpr std::uint16_t MaxPlacedColumn = 0xffff;

// Where the entries' names come from, which says how travix names them.
enum class PlacedNames : std::uint8_t {
    RecordPaths, // the walk: travix's names are the paths, '.' and '_' as '-'
    MibNames,    // a MIB travix wrote: its names are travix's
    Descriptors, // a strict module travix-dump wrote: SMIv2 descriptors
};

struct PlacedTree {
    std::deque<PlacedEntry> entries;
    // The names' bytes, in blocks reserved once and never grown past, so that no name moves.
    std::vector<std::string> text;
    HeaderValues header{};
    std::uint32_t open[PathTableLevels]{}; // the entry open at each depth; depth 0 the build node
    std::uint32_t build = NoPlacedEntry;   // the build node: the module's identity
    std::size_t objectCount = 0;
    PlacedNames names = PlacedNames::RecordPaths;
    // Where travix stops reading the records, when it does: no entry from there on is in its MIB.
    bool travixStopped = false;
    SourcePlace travixStop{0, 0};
    std::size_t travixEntries = 0; // the entries travix writes: those before its stop
    // The record whose path was kept last: the entries one record places share its bytes.
    SourcePlace keptRecord{0, 0};
    const char* keptPath = nullptr;
    bool full = false; // more entries than 32-bit parents can name: the rest were not added
};

// How many of the walk's entries travix's MIB holds: none before the header is complete (travix
// writes the header's nodes with the build record), then all of them, or those before its stop.
inline std::size_t travixEntryCount(const PlacedTree& tree) {
    if (tree.build == NoPlacedEntry)
        return 0;
    return tree.travixStopped ? tree.travixEntries : tree.entries.size();
}

// Adds an entry named by a copy of the `length` bytes at `name`; its index, or NoPlacedEntry
// when the tree is full.
std::uint32_t addPlacedEntry(PlacedTree& tree, PlacedKind kind, std::uint32_t parent,
                             std::int32_t arc, const char* name, std::size_t length,
                             SourcePlace place, char letter = '\0');

inline std::string_view entryName(const PlacedEntry& entry) {
    return std::string_view(entry.name, entry.nameLength);
}

// The byte travix's name has for a byte of a record's path: dots and underscores become hyphens.
inline char travixCharacter(char c) {
    return c == '.' || c == '_' ? '-' : c;
}

// The name travix gives the entry in its MIB.
std::string travixName(const PlacedTree& tree, const PlacedEntry& entry);

// Whether the `length` bytes at `name` are the name travix gives the walk's entry, as travixName
// makes it, without making it: names are compared millions of times.
bool isTravixNameOf(const PlacedEntry& entry, const char* name, std::size_t length);

inline SourcePlace entryPlace(const PlacedEntry& entry) {
    return SourcePlace{static_cast<std::uint64_t>(entry.line),
                       static_cast<std::uint64_t>(entry.column)};
}

// Whether travix stops before the record of the entry at `index`: it is not in travix's MIB.
inline bool entryAfterStop(const PlacedTree& tree, std::uint32_t index) {
    return tree.travixStopped && index >= tree.travixEntries;
}

// The dots the entry's name starts with: an object's path may start with some, which travix's
// name drops.
inline std::size_t leadingDotsOf(const PlacedEntry& entry) {
    std::size_t dots = 0;
    while (dots < entry.nameLength && entry.name[dots] == '.')
        ++dots;
    return dots;
}

// The arcs of the entry at `index` below `enterprises`, dotted: "555.5.2.7.1.3".
std::string arcsBelowEnterprises(const PlacedTree& tree, std::uint32_t index);

// The OID of `enterprises`, under which every enterprise node hangs.
constexpr char EnterprisesOid[] = "1.3.6.1.4.1";

// The entry's whole OID: "1.3.6.1.4.1.555.5.2.7.1.3".
std::string placedOid(const PlacedTree& tree, std::uint32_t index);

// The enterprise, unit, version and build entries, from the build node up; false without one.
bool placedHeaderEntries(const PlacedTree& tree, std::uint32_t (&header)[4]);

// What the walk tells the tree, in file order: a header record accepted (`header` holds its name
// and number from now on), what placement wrote for the object record at `record` (its path is
// `pathLength` bytes at `path`, then its type letter and number), and where travix's run ends
// (told once, at the first such line; the walk goes on past it). Each gives the index of the
// entry it added, or NoPlacedEntry for none: placement tells more than nodes and objects, and a
// full tree takes nothing.
std::uint32_t recordHeaderEntry(PlacedTree& tree, HeaderRecord record, const HeaderValues& header,
                                SourcePlace place);
std::uint32_t recordPlacedEntry(PlacedTree& tree, const PlacedItem& item, SourcePlace record,
                                const char* path, std::size_t pathLength, char typeLetter,
                                std::int32_t number);
void recordTravixStop(PlacedTree& tree, SourcePlace place);
