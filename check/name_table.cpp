// The name table: linear probing over slots that each hold a tag of the hash, the leading dots of
// the defining record's path and the defining entry of the placed tree.
#include "name_table.h"

#include <cstring>
#include <utility>

namespace {

constexpr int InitialSlotBits = 12;
constexpr std::size_t MaxHashedLength = 255;

// A slot, from its low bits up: the entry plus one (so that no occupied slot is 0), the record's
// leading dots, and the high bits of the name's hash. The slot's index comes from the same high
// bits, so the table grows without looking at the names again.
constexpr int EntryBits = 32;
constexpr int DotsBits = 7;
constexpr int TagShift = EntryBits + DotsBits;
constexpr std::uint64_t EntryMask = (std::uint64_t{1} << EntryBits) - 1;
constexpr std::uint64_t DotsMask = (std::uint64_t{1} << DotsBits) - 1;
constexpr std::uint64_t TagMask = ~std::uint64_t{0} << TagShift;

// The dots that say the name's place is in `farPlaces`: a path's leading dots, at most a line's
// worth, are fewer.
constexpr std::uint64_t FarPlace = DotsMask;
static_assert(static_cast<std::uint64_t>(MaxLineLength) < FarPlace,
              "a path's leading dots fit a slot");
static_assert(MaxDefinedNames * 10 / 7 < (std::size_t{1} << (64 - TagShift)),
              "the slots a full table needs are found from a slot's tag");
static_assert(NoPlacedEntry == EntryMask, "every entry but none fits a slot, plus one");

std::size_t slotCount(const NameTable& table) {
    return std::size_t{1} << table.slotBits;
}

std::size_t homeIndex(const NameTable& table, std::uint64_t hash) {
    return static_cast<std::size_t>(hash >> (64 - table.slotBits));
}

std::uint32_t slotEntry(std::uint64_t slot) {
    return static_cast<std::uint32_t>((slot & EntryMask) - 1);
}

std::uint64_t slotDots(std::uint64_t slot) {
    return (slot >> EntryBits) & DotsMask;
}

std::size_t emptySlotFor(const NameTable& table, std::uint64_t hash) {
    const std::size_t mask = slotCount(table) - 1;
    std::size_t index = homeIndex(table, hash);
    while (table.slots[index] != 0)
        index = (index + 1) & mask;
    return index;
}

void growSlots(NameTable& table) {
    const std::vector<std::uint64_t> old = std::move(table.slots);
    ++table.slotBits;
    table.slots.assign(slotCount(table), 0);
    for (const std::uint64_t slot : old)
        if (slot != 0)
            table.slots[emptySlotFor(table, slot)] = slot;
}

NameKind kindOf(const PlacedEntry& entry) {
    switch (entry.kind) {
    case PlacedKind::Header:
        return NameKind::Header;
    case PlacedKind::Node:
        return NameKind::Node;
    default:
        return NameKind::Object;
    }
}

} // namespace

void startNameTable(NameTable& table) {
    table.slotBits = InitialSlotBits;
    table.slots.assign(slotCount(table), 0);
    table.count = 1; // the module imports the node its header hangs under
}

// Eight bytes a step, each step one multiply: names are hashed once each, millions of them.
std::uint64_t hashName(const char* name, std::size_t length) {
    if (length > MaxHashedLength)
        length = MaxHashedLength;
    constexpr std::uint64_t Multiplier = 0x9e3779b97f4a7c15u;
    std::uint64_t hash = length * Multiplier;
    for (; length >= 8; name += 8, length -= 8) {
        std::uint64_t word;
        std::memcpy(&word, name, 8);
        hash = (hash ^ word) * Multiplier;
        hash ^= hash >> 32;
    }
    std::uint64_t rest = 0;
    std::memcpy(&rest, name, length);
    hash = (hash ^ rest) * Multiplier;
    hash ^= hash >> 29;
    hash *= 0xbf58476d1ce4e5b9u;
    return hash ^ (hash >> 32);
}

void prefetchSlot(const NameTable& table, std::uint64_t hash) {
    __builtin_prefetch(table.slots.data() + homeIndex(table, hash));
}

bool findName(const NameTable& table, const PlacedTree& tree, const char* name, std::size_t length,
              std::uint64_t hash, NameDefinition& first) {
    const std::size_t mask = slotCount(table) - 1;
    for (std::size_t index = homeIndex(table, hash);; index = (index + 1) & mask) {
        const std::uint64_t slot = table.slots[index];
        if (slot == 0)
            return false;
        if ((slot & TagMask) != (hash & TagMask))
            continue;
        const PlacedEntry& entry = tree.entries[slotEntry(slot)];
        if (!isTravixNameOf(entry, name, length))
            continue;
        first.kind = kindOf(entry);
        first.place = slotDots(slot) == FarPlace
                          ? table.farPlaces.at(slotEntry(slot))
                          : SourcePlace{entry.line, entry.column + slotDots(slot)};
        return true;
    }
}

bool keepName(NameTable& table, std::uint64_t hash, std::uint32_t entry, SourcePlace entryPlace,
              SourcePlace place) {
    if (table.count == MaxDefinedNames || entry == NoPlacedEntry)
        return false;
    // At most seven slots in ten in use keeps the probes short.
    if ((table.count + 1) * 10 > slotCount(table) * 7)
        growSlots(table);
    // The entry keeps its place whole when it fits; the name is then found from it.
    std::uint64_t dots = FarPlace;
    if (entryPlace.line < MaxPlacedLine && entryPlace.column < MaxPlacedColumn &&
        entryPlace.line == place.line && entryPlace.column <= place.column &&
        place.column - entryPlace.column < FarPlace)
        dots = place.column - entryPlace.column;
    else
        table.farPlaces.emplace(entry, place);
    table.slots[emptySlotFor(table, hash)] =
        (hash & TagMask) | dots << EntryBits | (std::uint64_t{entry} + 1);
    ++table.count;
    return true;
}
