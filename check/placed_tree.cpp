// Every entry's parent is the entry open one level up, as in travix's own path table: a node
// opened at a depth replaces what was open there.
#include "placed_tree.h"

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
                       const char* name, std::size_t length, SourcePlace place, char letter) {
    // Indices are 32-bit: no file places 4 billion entries in practice, but none may overflow one.
    if (tree.full || tree.entries.size() >= NoPlacedEntry || length > 0xffff) {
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
    entry.kind = kind;
    entry.letter = letter;
    tree.entries.push_back(entry);
    if (kind == PlacedKind::Object)
        ++tree.objectCount;
    return static_cast<std::uint32_t>(tree.entries.size() - 1);
}

void headerAccepted(void* context, HeaderRecord record, const HeaderValues& header,
                    SourcePlace place) {
    PlacedTree& tree = *static_cast<PlacedTree*>(context);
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
}

void placed(void* context, const PlacedItem& item, SourcePlace record, const char* path,
            std::size_t pathLength, char typeLetter, std::int32_t number) {
    PlacedTree& tree = *static_cast<PlacedTree*>(context);
    if (item.depth < 1 || item.depth >= PathTableLevels || tree.build == NoPlacedEntry ||
        (item.what != Placed::Node && item.what != Placed::Object))
        return;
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
        return;
    }
    const std::uint32_t index = addEntry(tree, PlacedKind::Object, parent, item.number, kept,
                                         pathLength, record, typeLetter);
    if (index != NoPlacedEntry)
        tree.entries[index].number = number;
}

void travixStops(void* context, SourcePlace place) {
    PlacedTree& tree = *static_cast<PlacedTree*>(context);
    if (tree.travixStopped)
        return;
    tree.travixStopped = true;
    tree.travixStop = place;
    tree.travixEntries = tree.entries.size();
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

std::string travixName(const PlacedTree& tree, const PlacedEntry& entry) {
    std::string name(entryName(entry));
    if (tree.names != PlacedNames::RecordPaths || entry.kind == PlacedKind::Header)
        return name;
    name.erase(0, leadingDotsOf(entry));
    // travix reads at most a line's worth of a path.
    if (name.size() > static_cast<std::size_t>(MaxLineLength))
        name.resize(static_cast<std::size_t>(MaxLineLength));
    for (char& c : name)
        if (c == '.' || c == '_')
            c = '-';
    return name;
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

WalkObserver placedTreeCollector(PlacedTree& tree) {
    return WalkObserver{headerAccepted, placed, travixStops, &tree};
}
