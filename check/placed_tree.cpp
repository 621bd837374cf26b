// Every entry's parent is the entry open one level up, as in travix's own path table: a node
// opened at a depth replaces what was open there.
#include "placed_tree.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t TextBlockSize = std::size_t{1} << 20;

// A copy of `length` bytes that never moves.
const char* keepText(PlacedTree& tree, const char* bytes, std::size_t length) {
    if (tree.text.empty() || tree.text.back().size() + length > tree.text.back().capacity()) {
        tree.text.emplace_back();
        tree.text.back().reserve(length > TextBlockSize ? length : TextBlockSize);
    }
    std::string& block = tree.text.back();
    const std::size_t at = block.size();
    block.append(bytes, length);
    return block.data() + at;
}

std::uint32_t addEntry(PlacedTree& tree, PlacedKind kind, std::uint32_t parent, std::int32_t arc,
                       const char* name, std::size_t length, SourcePlace place, char letter,
                       std::int32_t number = 0) {
    // Indices are 32-bit: no file places 4 billion entries in practice, but none may overflow one.
    const std::size_t index = tree.entries.size();
    if (tree.full || index >= NoPlacedEntry || length > 0xffff) {
        tree.full = true;
        return NoPlacedEntry;
    }
    PlacedEntry entry{};
    entry.name = name;
    entry.nameLength = static_cast<std::uint16_t>(length);
    entry.line = place.line < MaxPlacedLine ? place.line : MaxPlacedLine;
    entry.column = place.column < MaxPlacedColumn ? place.column : MaxPlacedColumn;
    entry.parent = parent;
    entry.arc = arc;
    entry.number = number;
    entry.kind = kind;
    entry.letter = letter;
    tree.entries.push_back(entry);
    if (kind == PlacedKind::Object)
        ++tree.objectCount;
    return static_cast<std::uint32_t>(index);
}

// The part of a node's or object's path travix names it by: at most a line's worth of it, as
// travix reads it, then its leading dots left out.
std::string_view travixPathOf(const PlacedEntry& entry) {
    std::string_view path = entryName(entry).substr(0, static_cast<std::size_t>(MaxLineLength));
    path.remove_prefix(std::min(leadingDotsOf(entry), path.size()));
    return path;
}

} // namespace

std::uint32_t addPlacedEntry(PlacedTree& tree, PlacedKind kind, std::uint32_t parent,
                             std::int32_t arc, const char* name, std::size_t length,
                             SourcePlace place, char letter) {
    if (tree.full || length > 0xffff) {
        tree.full = true;
        return NoPlacedEntry;
    }
    return addEntry(tree, kind, parent, arc, keepText(tree, name, length), length, place, letter);
}

std::uint32_t recordHeaderEntry(PlacedTree& tree, HeaderRecord record, const HeaderValues& header,
                                SourcePlace place) {
    tree.header = header;
    const HeaderField field = headerField(header, record);
    const std::uint32_t parent = record == HeaderRecord::Enterprise || tree.entries.empty()
                                     ? NoPlacedEntry
                                     : static_cast<std::uint32_t>(tree.entries.size() - 1);
    const std::uint32_t index = addPlacedEntry(tree, PlacedKind::Header, parent, field.number,
                                               field.name, std::strlen(field.name), place);
    if (record == HeaderRecord::Build) {
        tree.build = index;
        tree.open[0] = index;
    }
    return index;
}

std::uint32_t recordPlacedEntry(PlacedTree& tree, const PlacedItem& item, SourcePlace record,
                                const char* path, std::size_t pathLength, char typeLetter,
                                std::int32_t number) {
    if (item.depth < 1 || item.depth >= PathTableLevels || tree.build == NoPlacedEntry ||
        (item.what != Placed::Node && item.what != Placed::Object))
        return NoPlacedEntry;
    // The nodes and the object one record places all name a part of its path: it is kept once.
    if (tree.keptPath == nullptr || tree.keptRecord.line != record.line ||
        tree.keptRecord.column != record.column) {
        tree.keptPath = keepText(tree, path, pathLength);
        tree.keptRecord = record;
    }
    const char* kept = tree.keptPath;
    // A chained name has a character for each of the path's past its leading dots: a node stands
    // for as much of the path as its name is long.
    std::size_t leadingDots = 0;
    while (leadingDots < pathLength && path[leadingDots] == '.')
        ++leadingDots;
    const std::uint32_t parent = tree.open[item.depth - 1];
    if (item.what == Placed::Node) {
        std::size_t nodeLength = static_cast<std::size_t>(item.nameLength);
        if (nodeLength > pathLength - leadingDots)
            nodeLength = pathLength - leadingDots;
        tree.open[item.depth] = addEntry(tree, PlacedKind::Node, parent, item.number,
                                         kept + leadingDots, nodeLength, record, '\0');
        return tree.open[item.depth];
    }
    return addEntry(tree, PlacedKind::Object, parent, item.number, kept, pathLength, record,
                    typeLetter, number);
}

void recordTravixStop(PlacedTree& tree, SourcePlace place) {
    if (tree.travixStopped)
        return;
    tree.travixStopped = true;
    tree.travixStop = place;
    tree.travixEntries = tree.entries.size();
}

std::string travixName(const PlacedTree& tree, const PlacedEntry& entry) {
    if (tree.names != PlacedNames::RecordPaths || entry.kind == PlacedKind::Header)
        return std::string(entryName(entry));
    const std::string_view path = travixPathOf(entry);
    std::string name(path.size(), '\0');
    std::transform(path.begin(), path.end(), name.begin(), travixCharacter);
    return name;
}

bool isTravixNameOf(const PlacedEntry& entry, const char* name, std::size_t length) {
    if (entry.kind == PlacedKind::Header)
        return entryName(entry) == std::string_view(name, length);
    const std::string_view path = travixPathOf(entry);
    return path.size() == length &&
           std::equal(path.begin(), path.end(), name, [](char fromPath, char inName) {
               return travixCharacter(fromPath) == inName;
           });
}

std::string arcsBelowEnterprises(const PlacedTree& tree, std::uint32_t index) {
    std::vector<std::int32_t> arcs;
    for (std::uint32_t at = index; at != NoPlacedEntry && arcs.size() <= tree.entries.size();
         at = tree.entries[at].parent)
        arcs.push_back(tree.entries[at].arc);
    std::string oid;
    for (auto arc = arcs.rbegin(); arc != arcs.rend(); ++arc) {
        if (!oid.empty())
            oid += '.';
        oid += std::to_string(*arc);
    }
    return oid;
}

std::string placedOid(const PlacedTree& tree, std::uint32_t index) {
    return std::string(EnterprisesOid) + "." + arcsBelowEnterprises(tree, index);
}

bool placedHeaderEntries(const PlacedTree& tree, std::uint32_t (&header)[4]) {
    std::uint32_t at = tree.build;
    for (int level = 3; level >= 0; --level) {
        if (at == NoPlacedEntry)
            return false;
        header[level] = at;
        at = tree.entries[at].parent;
    }
    return true;
}
