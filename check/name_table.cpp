// The name table: linear probing over slots that hold a tag of the hash and where the name is
// kept; names kept in fixed-size blocks, each after its kind and its place.
#include "name_table.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 20;
constexpr int InitialSlotBits = 12;
constexpr std::size_t MaxNameLength = 255;

// A slot: the high bits of the name's hash above the name's offset in the blocks, plus one so
// that no occupied slot is 0. The slot's index comes from the same high bits, so the table grows
// without looking at the names again, up to 2 to the TagBits slots.
constexpr int OffsetBits = 40;
constexpr int TagBits = 64 - OffsetBits;
constexpr std::uint64_t OffsetMask = (std::uint64_t{1} << OffsetBits) - 1;

// A kept name: its kind, its line and column as base-128 numbers (one to ten bytes each, most
// often one to three), its length, then its bytes.
constexpr std::size_t MaxEntrySize = 1 + 10 + 10 + 1 + MaxNameLength;

static_assert(MaxDefinedNames * 10 / 7 < (std::size_t{1} << TagBits),
              "the slots a full table needs are found from a slot's tag");
static_assert(MaxDefinedNames * MaxEntrySize < (std::uint64_t{1} << OffsetBits),
              "every kept name's offset fits a slot");

std::uint64_t tagOf(std::uint64_t hash) {
    return hash >> OffsetBits << OffsetBits;
}

std::uint64_t slotOffset(std::uint64_t slot) {
    return (slot & OffsetMask) - 1;
}

std::size_t slotCount(const NameTable& table) {
    return std::size_t{1} << table.slotBits;
}

std::size_t homeIndex(const NameTable& table, std::uint64_t hash) {
    return static_cast<std::size_t>(hash >> (64 - table.slotBits));
}

char* putNumber(char* out, std::uint64_t number) {
    for (; number >= 0x80; number >>= 7)
        *out++ = static_cast<char>(0x80 | (number & 0x7f));
    *out++ = static_cast<char>(number);
    return out;
}

const char* takeNumber(const char* in, std::uint64_t& number) {
    number = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = static_cast<unsigned char>(*in++);
        number |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if (byte < 0x80)
            return in;
    }
}

struct KeptName {
    NameDefinition definition;
    const char* name;
    std::size_t length;
};

KeptName keptAt(const NameTable& table, std::uint64_t slot) {
    const std::uint64_t offset = slotOffset(slot);
    const char* in = table.blocks[offset / BlockSize] + offset % BlockSize;
    KeptName kept;
    kept.definition.kind = static_cast<NameKind>(*in++);
    in = takeNumber(in, kept.definition.place.line);
    in = takeNumber(in, kept.definition.place.column);
    kept.length = static_cast<unsigned char>(*in++);
    kept.name = in;
    return kept;
}

// The slot that holds `name`, or the empty slot where it would go.
std::size_t findSlot(const NameTable& table, const char* name, std::size_t length,
                     std::uint64_t hash) {
    const std::size_t mask = slotCount(table) - 1;
    for (std::size_t index = homeIndex(table, hash);; index = (index + 1) & mask) {
        const std::uint64_t slot = table.slots[index];
        if (slot == 0)
            return index;
        if ((slot & ~OffsetMask) != tagOf(hash))
            continue;
        const KeptName kept = keptAt(table, slot);
        if (kept.length == length && std::memcmp(kept.name, name, length) == 0)
            return index;
    }
}

bool growSlots(NameTable& table) {
    const std::size_t oldCount = slotCount(table);
    std::uint64_t* grown =
        static_cast<std::uint64_t*>(std::calloc(oldCount * 2, sizeof(std::uint64_t)));
    if (grown == nullptr)
        return false;
    std::uint64_t* old = table.slots;
    table.slots = grown;
    ++table.slotBits;
    const std::size_t mask = slotCount(table) - 1;
    for (std::size_t i = 0; i < oldCount; ++i) {
        if (old[i] == 0)
            continue;
        std::size_t index = homeIndex(table, old[i]);
        while (table.slots[index] != 0)
            index = (index + 1) & mask;
        table.slots[index] = old[i];
    }
    std::free(old);
    return true;
}

// Makes sure the last block has room for one more name.
bool roomForName(NameTable& table) {
    if (table.blockCount > 0 && table.blockUsed + MaxEntrySize <= BlockSize)
        return true;
    if (table.blockCount == table.blockCapacity) {
        const std::size_t capacity = table.blockCapacity == 0 ? 16 : table.blockCapacity * 2;
        void* grown = std::realloc(table.blocks, capacity * sizeof(char*));
        if (grown == nullptr)
            return false;
        table.blocks = static_cast<char**>(grown);
        table.blockCapacity = capacity;
    }
    char* block = static_cast<char*>(std::malloc(BlockSize));
    if (block == nullptr)
        return false;
    table.blocks[table.blockCount++] = block;
    table.blockUsed = 0;
    return true;
}

// Keeps a new name in the last block, which has room for it, and returns its offset.
std::uint64_t keepName(NameTable& table, const char* name, std::size_t length,
                       const NameDefinition& definition) {
    char* start = table.blocks[table.blockCount - 1] + table.blockUsed;
    char* out = start;
    *out++ = static_cast<char>(definition.kind);
    out = putNumber(out, definition.place.line);
    out = putNumber(out, definition.place.column);
    *out++ = static_cast<char>(length);
    std::memcpy(out, name, length);
    out += length;
    const std::uint64_t offset = (table.blockCount - 1) * BlockSize + table.blockUsed;
    table.blockUsed += static_cast<std::size_t>(out - start);
    return offset;
}

std::size_t boundedLength(std::size_t length) {
    return length < MaxNameLength ? length : MaxNameLength;
}

} // namespace

bool startNameTable(NameTable& table) {
    table.slotBits = InitialSlotBits;
    table.slots = static_cast<std::uint64_t*>(std::calloc(slotCount(table), sizeof(std::uint64_t)));
    table.count = 0;
    table.blocks = nullptr;
    table.blockCount = 0;
    table.blockCapacity = 0;
    table.blockUsed = 0;
    return table.slots != nullptr;
}

void freeNameTable(NameTable& table) {
    for (std::size_t i = 0; i < table.blockCount; ++i)
        std::free(table.blocks[i]);
    std::free(table.blocks);
    std::free(table.slots);
    table.blocks = nullptr;
    table.slots = nullptr;
    table.blockCount = 0;
}

// Eight bytes a step, each step one multiply: names are hashed once each, millions of them.
std::uint64_t hashName(const char* name, std::size_t length) {
    length = boundedLength(length);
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
    __builtin_prefetch(table.slots + homeIndex(table, hash));
}

Definition defineName(NameTable& table, const char* name, std::size_t length, std::uint64_t hash,
                      const NameDefinition& definition, NameDefinition& first) {
    length = boundedLength(length);
    std::size_t index = findSlot(table, name, length, hash);
    if (table.slots[index] != 0) {
        first = keptAt(table, table.slots[index]).definition;
        return Definition::Repeat;
    }
    if (table.count == MaxDefinedNames || !roomForName(table))
        return Definition::NoRoom;
    // At most seven slots in ten in use keeps the probes short.
    if ((table.count + 1) * 10 > slotCount(table) * 7) {
        if (!growSlots(table))
            return Definition::NoRoom;
        index = findSlot(table, name, length, hash);
    }
    table.slots[index] = tagOf(hash) | (keepName(table, name, length, definition) + 1);
    ++table.count;
    return Definition::New;
}
