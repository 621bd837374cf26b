// The names the next record is likely to define, guessed from its text before the walk reaches
// it, so that their slots in the name table are loaded from memory while the record before is
// checked: a slot read costs more than the rest of a record's check.
#pragma once

#include "../mib/run_state.h"
#include "name_table.h"

#include <cstddef>
#include <cstdint>

// No path is longer than the piece of a line travix reads.
constexpr std::size_t MaxGuessedPath = MaxLineLength;

// The most names one guess gives: the new nodes of a path and its object.
constexpr int MaxGuessedNames = 8;

// The path of the line looked at last, which the next guess compares its path with.
struct NameLookahead {
    char path[MaxGuessedPath];
    std::size_t length = 0;
};

// The hashes (as hashName gives them) of the names the line at `next` defines if it is an object
// record placed right after the line looked at before: its object's last, and before it a node's
// for each component its path does not share with that line's. `next` holds `available` bytes
// and need not end its line. A path with leading dots gives none; a line that is not a record,
// or a node that is open after all, only makes a guess wrong: the table's lookups do not rely
// on it.
int guessNextNames(NameLookahead& lookahead, const char* next, std::size_t available,
                   std::uint64_t (&hashes)[MaxGuessedNames]);

void prefetchNextNames(NameLookahead& lookahead, const NameTable& table, const char* next,
                       std::size_t available);
