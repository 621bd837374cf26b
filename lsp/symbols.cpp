/*
 * Builds the documentSymbol outline from the analysed placed tree. Entries are grouped under their
 * parents, each entry's range is stretched to the last line of its subtree, and symbol() then
 * turns each root into nested JSON recursively. Headers become modules, objects fields, and other
 * entries namespaces; the detail carries the OID, an object's syntax and a note for entries after
 * travix stops.
 */
#include "symbols.h"

#include "../mib/mib_text.h"

#include <algorithm>
#include <vector>

namespace {

// The protocol's SymbolKind.
constexpr int ModuleSymbol = 2;
constexpr int NamespaceSymbol = 3;
constexpr int FieldSymbol = 8;

// State shared by the recursive symbol(): children and lastLine are indexed like tree.entries and
// are filled completely before any symbol is built.
struct Outline {
    const DocumentView& view;
    std::vector<std::vector<std::uint32_t>> children;
    std::vector<std::uint64_t> lastLine; // of the entry's subtree
};

// The last component of a path: what the outline calls a node or an object under its parent.
std::string shortName(const PlacedEntry& entry) {
    std::string_view name = entryName(entry);
    if (entry.kind != PlacedKind::Header) {
        // Header names keep their dots; for other entries only the text after the last dot
        // remains, e.g. "x.y" gives "y".
        const std::size_t dot = name.find_last_of('.');
        if (dot != std::string_view::npos)
            name.remove_prefix(dot + 1);
    }
    // An empty name is a fault the diagnostics tell; the outline still needs a word for it.
    return name.empty() ? std::string("''") : std::string(name);
}

// Spans whole travix lines, from column 1 of `first` to the end of the text of `last`, so the
// range stops before the last line's terminator.
Json lineRange(const DocumentView& view, std::uint64_t first, std::uint64_t last) {
    const std::size_t start = offsetOfPlace(view, SourcePlace{first, 1});
    const std::size_t end =
        offsetOfPlace(view, SourcePlace{last, 1}) + travixLineText(view, last).size();
    return byteRange(view, start, end);
}

Json symbol(const Outline& outline, std::uint32_t index) {
    const PlacedTree& tree = outline.view.analysis.tree;
    const PlacedEntry& entry = tree.entries[index];
    std::string detail = placedOid(tree, index);
    int kind = NamespaceSymbol;
    if (entry.kind == PlacedKind::Header) {
        kind = ModuleSymbol;
    } else if (entry.kind == PlacedKind::Object) {
        kind = FieldSymbol;
        if (const char* syntax = syntaxForTypeLetter(entry.letter))
            detail += std::string("  ") + syntax;
    }
    if (entryAfterStop(tree, index))
        detail += "  (after travix stops)";
    Json result{{"name", shortName(entry)},
                {"detail", detail},
                {"kind", kind},
                {"range", lineRange(outline.view, entry.line, outline.lastLine[index])},
                {"selectionRange", lineRange(outline.view, entry.line, entry.line)}};
    // A leaf gets no children key at all rather than an empty array.
    if (!outline.children[index].empty()) {
        Json children = Json::array();
        for (std::uint32_t child : outline.children[index])
            children.push_back(symbol(outline, child));
        result["children"] = std::move(children);
    }
    return result;
}

} // namespace

Json documentSymbols(const DocumentView& view) {
    const PlacedTree& tree = view.analysis.tree;
    const std::size_t count = tree.entries.size();
    Outline outline{view, std::vector<std::vector<std::uint32_t>>(count),
                    std::vector<std::uint64_t>(count)};
    std::vector<std::uint32_t> roots;
    for (std::size_t i = 0; i < count; ++i) {
        outline.lastLine[i] = tree.entries[i].line;
        const std::uint32_t parent = tree.entries[i].parent;
        // A parent at or after its child could not be lifted by the single backward pass below, so
        // such entries are listed as roots instead.
        if (parent == NoPlacedEntry || parent >= i)
            roots.push_back(static_cast<std::uint32_t>(i));
        else
            outline.children[parent].push_back(static_cast<std::uint32_t>(i));
    }
    // Children come after their parents: one pass from the end carries each subtree's last line up.
    for (std::size_t i = count; i-- > 0;) {
        const std::uint32_t parent = tree.entries[i].parent;
        if (parent != NoPlacedEntry && parent < i)
            outline.lastLine[parent] = std::max(outline.lastLine[parent], outline.lastLine[i]);
    }
    Json list = Json::array();
    for (std::uint32_t root : roots)
        list.push_back(symbol(outline, root));
    return list;
}
