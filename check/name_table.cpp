// The name table: FNV-1a hashes, linear probing, names kept in fixed-size blocks.
#include "name_table.h"

#include <cstring>

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 20;
constexpr std::size_t InitialSlots = std::size_t{1} << 12;

// A slot: the high bits of the name's hash above the name's offset in the blocks, plus one so
// that no occupied slot is 0.
constexpr int OffsetBits = 40;
constexpr std::uint64_t OffsetMask = (std::uint64_t{1} << OffsetBits) - 1;

// A kept name: kind, length, line and column, then the name's bytes.
constexpr std::size_t EntryHeaderSize = 2 + 8 + 8;

std::uint64_t hashName(const char* name, std::size_t length) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(name[i]);
        hash *= 0x100000001b3u;
    }
    return hash;
}

std::uint64_t tagOf(std::uint64_t hash) {
    return hash >> OffsetBits << OffsetBits;
}

const char* entryAt(const NameTable& table, std::uint64_t offset) {
    return table.blocks[offset / BlockSize].get() + offset % BlockSize;
}

std::size_t entryLength(const char* entry) {
    return static_cast<unsigned char>(entry[1]);
}

const char* entryName(const char* entry) {
    return entry + EntryHeaderSize;
}

NameDefinition entryDefinition(const char* entry) {
    NameDefinition definition;
    definition.kind = static_cast<NameKind>(entry[0]);
    std::memcpy(&definition.place.line, entry + 2, 8);
    std::memcpy(&definition.place.column, entry + 10, 8);
    return definition;
}

std::uint64_t slotOffset(std::uint64_t slot) {
    return (slot & OffsetMask) - 1;
}

// The slot that holds `name`, or the empty slot where it would go.
std::size_t findSlot(const NameTable& table, const char* name, std::size_t length,
                     std::uint64_t hash) {
    const std::size_t mask = table.slots.size() - 1;
    for (std::size_t index = static_cast<std::size_t>(hash) & mask;; index = (index + 1) & mask) {
        const std::uint64_t slot = table.slots[index];
        if (slot == 0)
            return index;
        if ((slot & ~OffsetMask) != tagOf(hash))
            continue;
        const char* entry = entryAt(table, slotOffset(slot));
        if (entryLength(entry) == length && std::memcmp(entryName(entry), name, length) == 0)
            return index;
    }
}

void growSlots(NameTable& table) {
    std::vector<std::uint64_t> old;
    old.swap(table.slots);
    table.slots.assign(old.size() * 2, 0);
    for (std::uint64_t slot : old) {
        if (slot == 0)
            continue;
        const char* entry = entryAt(table, slotOffset(slot));
        const std::size_t length = entryLength(entry);
        const std::uint64_t hash = hashName(entryName(entry), length);
        table.slots[findSlot(table, entryName(entry), length, hash)] = slot;
    }
}

// Keeps a new name in the blocks and returns its offset there.
std::uint64_t keepName(NameTable& table, const char* name, std::size_t length,
                       const NameDefinition& definition) {
    const std::size_t size = EntryHeaderSize + length;
    if (table.blocks.empty() || table.blockUsed + size > BlockSize) {
        table.blocks.emplace_back(new char[BlockSize]);
        table.blockUsed = 0;
    }
    char* entry = table.blocks.back().get() + table.blockUsed;
    entry[0] = static_cast<char>(definition.kind);
    entry[1] = static_cast<char>(length);
    std::memcpy(entry + 2, &definition.place.line, 8);
    std::memcpy(entry + 10, &definition.place.column, 8);
    std::memcpy(entry + EntryHeaderSize, name, length);
    const std::uint64_t offset = (table.blocks.size() - 1) * BlockSize + table.blockUsed;
    table.blockUsed += size;
    return offset;
}

} // namespace

void clearNameTable(NameTable& table) {
    table.slots.assign(InitialSlots, 0);
    table.count = 0;
    table.blocks.clear();
    table.blockUsed = 0;
}

Definition defineName(NameTable& table, const char* name, std::size_t length,
                      const NameDefinition& definition, NameDefinition& first) {
    if (length > 255)
        length = 255;
    const std::uint64_t hash = hashName(name, length);
    std::size_t index = findSlot(table, name, length, hash);
    if (table.slots[index] != 0) {
        first = entryDefinition(entryAt(table, slotOffset(table.slots[index])));
        return Definition::Repeat;
    }
    if (table.count == MaxDefinedNames)
        return Definition::NoRoom;
    // At most seven slots in ten in use keeps the probes short.
    if ((table.count + 1) * 10 > table.slots.size() * 7) {
        growSlots(table);
        index = findSlot(table, name, length, hash);
    }
    table.slots[index] = tagOf(hash) | (keepName(table, name, length, definition) + 1);
    ++table.count;
    return Definition::New;
}

bool findName(const NameTable& table, const char* name, std::size_t length, NameDefinition& first) {
    if (length > 255)
        length = 255;
    const std::uint64_t slot = table.slots[findSlot(table, name, length, hashName(name, length))];
    if (slot == 0)
        return false;
    first = entryDefinition(entryAt(table, slotOffset(slot)));
    return true;
}
