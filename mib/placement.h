// Naming of a dotted path's components and their placement on the open branch of the tree.
#pragma once

#include "mib_text.h"
#include "run_state.h"

#include <cstddef>
#include <cstdint>

// Fills slots 1 to n of `path` with the chained names of the n components of the `length`
// characters at `objectName` and returns n + 1. Names longer than MaxLineLength are cut to that
// length first. When `path` holds the split of an earlier name, the leading components the two
// names share (up to and including a dot, past any leading dots) are kept as they are, not split
// again; `path.keptSlots` tells how many.
int splitObjectPath(const char* objectName, std::size_t length, ObjectPath& path);

inline int slotLength(const ObjectPath& path, int slot) {
    return path.ends[slot];
}

// What placing one record would write, told to a listener as it happens (placeObjectTelling): a
// checker learns from it exactly what the MIB gets. The converter's placeObject tells nobody.
enum class Placed {
    Node,              // a node line for the component at `depth`
    Object,            // the object block: the last component
    UnknownTypeLetter, // the last component, not written: its type letter has no SYNTAX
    OpenNodeOnly,      // nothing: every component names a node that is open
};

struct PlacedItem {
    Placed what;
    int depth;        // the component's slot in the path table's `lastPlaced`
    const char* name; // its chained name, `nameLength` bytes, valid until the next record
    int nameLength;
    const PathLevel* parent; // the level it was written under (null for OpenNodeOnly)
    std::int32_t number;     // the number it got, or would have got (UnknownTypeLetter)
};

struct PlacementListener {
    void (*placed)(void* context, const PlacedItem& item);
    void* context;
};

// Places one object record: opens the nodes its path needs and writes its object block. The
// path is split into the path table's `lastPlaced`, whose kept components name open nodes.
void placeObject(MibWriter& writer, const char* objectName, std::size_t objectNameLength,
                 char typeLetter);

// Places one object record as placeObject does, numbering and counting alike, and tells `listener`
// what placeObject would write; it writes no MIB text, which a checker does not read. An unknown
// type letter is still reported on the writer's console.
void placeObjectTelling(MibWriter& writer, const char* objectName, std::size_t objectNameLength,
                        char typeLetter, PlacementListener& listener);
