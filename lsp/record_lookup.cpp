#include "record_lookup.h"

#include <algorithm>

void entriesOnLine(const PlacedTree& tree, std::uint64_t line, std::uint32_t& first,
                   std::uint32_t& last) {
    // Entries are added in file order, so their lines never go down.
    const auto byLine = [](const PlacedEntry& entry, std::uint64_t value) {
        return entry.line < value;
    };
    const auto begin = std::lower_bound(tree.entries.begin(), tree.entries.end(), line, byLine);
    auto end = begin;
    while (end != tree.entries.end() && end->line == line)
        ++end;
    first = static_cast<std::uint32_t>(begin - tree.entries.begin());
    last = static_cast<std::uint32_t>(end - tree.entries.begin());
}

std::uint32_t entryAt(const DocumentView& view, std::uint64_t line, std::size_t byte) {
    const PlacedTree& tree = view.analysis.tree;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    entriesOnLine(tree, line, first, last);
    if (first == last)
        return NoPlacedEntry;
    const std::string_view text = travixLineText(view, line);
    const std::size_t lineStart = offsetOfPlace(view, SourcePlace{line, 1});
    for (std::uint32_t index = first; index < last; ++index) {
        const PlacedEntry& entry = tree.entries[index];
        if (entry.kind != PlacedKind::Node)
            return index;
        // A node stands for the first `nameLength` bytes of the path after its leading dots; the
        // record's nodes come shortest first, so the first that reaches the byte is its
        // component's.
        std::size_t nameStart = entry.column > 0 ? entry.column - 1u : 0;
        while (nameStart < text.size() && text[nameStart] == '.')
            ++nameStart;
        if (byte >= lineStart + (entry.column > 0 ? entry.column - 1u : 0) &&
            byte <= lineStart + nameStart + entry.nameLength)
            return index;
    }
    return last - 1;
}
