/*
 * Answers completion requests in a definition file on lines after its header. completionAt finds
 * the cursor's travix line and takes the text on it before the cursor. After an '=' it offers the
 * type letters, each with its SYNTAX. At the start of a record it offers the paths of nodes
 * already placed that begin with what was typed. Either way the item replaces the span from where
 * the typed text starts up to the cursor.
 */
#include "completion.h"

#include "../dump/module_texts.h"
#include "../mib/mib_text.h"

#include <set>

namespace {

// The protocol's CompletionItemKind.
constexpr int EnumMemberItem = 20;
constexpr int ModuleItem = 9;

// Past this many paths the list says it is incomplete and the client asks again as more is typed.
constexpr std::size_t MaxPathItems = 500;

// The type letters offered, in this order; the loop stops at the array's terminating null.
constexpr char TypeLetters[] = "cilbsq";

Json typeLetters(const DocumentView& view, std::size_t from, std::size_t to) {
    Json items = Json::array();
    for (const char* letter = TypeLetters; *letter != '\0'; ++letter) {
        const std::string label(1, *letter);
        const std::string detail = std::string("SYNTAX ") + syntaxForTypeLetter(*letter) +
                                   "; strict module: " + syntaxOf(*letter);
        items.push_back(
            Json{{"label", label},
                 {"kind", EnumMemberItem},
                 {"detail", detail},
                 {"textEdit", {{"range", byteRange(view, from, to)}, {"newText", label}}}});
    }
    return Json{{"isIncomplete", false}, {"items", items}};
}

Json nodePaths(const DocumentView& view, std::string_view typed, std::size_t from, std::size_t to) {
    // A std::set drops repeated paths and hands the rest back in sorted order.
    std::set<std::string_view> paths;
    bool cut = false;
    for (const PlacedEntry& entry : view.analysis.tree.entries) {
        if (entry.kind != PlacedKind::Node)
            continue;
        const std::string_view path = entryName(entry);
        if (path.substr(0, typed.size()) != typed)
            continue;
        // Past MaxPathItems, a path already held is still passed over, but a new one ends the scan
        // and marks the list incomplete.
        if (paths.size() >= MaxPathItems && paths.count(path) == 0) {
            cut = true;
            break;
        }
        paths.insert(path);
    }
    Json items = Json::array();
    for (std::string_view path : paths) {
        // Each path is offered with a trailing '.', ready for its next component.
        const std::string text = std::string(path) + ".";
        items.push_back(
            Json{{"label", text},
                 {"kind", ModuleItem},
                 {"textEdit", {{"range", byteRange(view, from, to)}, {"newText", text}}}});
    }
    return Json{{"isIncomplete", cut}, {"items", items}};
}

} // namespace

Json completionAt(const DocumentView& view, TextPosition position) {
    const Json none{{"isIncomplete", false}, {"items", Json::array()}};
    const PlacedTree& tree = view.analysis.tree;
    const std::size_t cursor = offsetOf(view, position);
    const std::uint64_t line = travixLineAt(view, cursor);
    // Records after the header only: the header's own records take a number, not a letter.
    if (tree.build == NoPlacedEntry || line <= tree.entries[tree.build].line)
        return none;
    const std::size_t lineStart = offsetOfPlace(view, SourcePlace{line, 1});
    const std::string_view before =
        std::string_view(view.document.text).substr(lineStart, cursor - lineStart);
    // An '=' before the cursor means the record's value is being typed.
    const std::size_t equals = before.find('=');
    if (equals != std::string_view::npos) {
        // When before is "a.b = ", `from` lands past the blanks with nothing after it, and the
        // letters fill the empty span. "a.b = c" has one letter, which the chosen letter replaces.
        // "a.b = cs", or any ',' after the '=', gets nothing.
        std::size_t from = equals + 1;
        while (from < before.size() && (before[from] == ' ' || before[from] == '\t'))
            ++from;
        // Right after "= ", or over the letter already there.
        if (before.size() - from > 1 || before.find(',', equals) != std::string_view::npos)
            return none;
        return typeLetters(view, lineStart + from, cursor);
    }
    // Without an '=', the record's leading blanks are skipped, and the rest is the typed prefix of
    // a path.
    std::size_t from = 0;
    while (from < before.size() && (before[from] == ' ' || before[from] == '\t'))
        ++from;
    return nodePaths(view, before.substr(from), lineStart + from, cursor);
}
