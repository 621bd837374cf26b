// The checker's walk places every record with travix's own code and knows where travix stops;
// the placed tree it fills is the listing, cut where travix stops.
#include "tree_listing.h"

#include "../../check/json_text.h"
#include "../../check/placed_tree.h"
#include "../../dump/annotated_clauses.h"
#include "../../mib/mib_text.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace {

using nlohmann::json;

json jsonText(std::string_view text) {
    return json(jsonSafeText(text.data(), text.size()));
}

// SYNTAX as one line: long named numbers are written one a line in the module.
std::string oneLine(const std::string& text) {
    std::string line;
    bool space = false;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (blank && !space && !line.empty())
            line += ' ';
        if (!blank)
            line += c;
        space = blank;
    }
    return line;
}

// What the strict module says of an annotated object or a described node; null for the others.
json annotated(const Annotations* annotations, const PlacedEntry& entry) {
    if (annotations == nullptr)
        return nullptr;
    const std::string_view path = entryName(entry);
    if (entry.kind == PlacedKind::Object) {
        const ObjectAnnotation* object = findObjectAnnotation(*annotations, path);
        if (object == nullptr)
            return nullptr;
        json shown{{"syntax", jsonText(oneLine(syntaxClause(object, entry.letter)))},
                   {"access", jsonText(accessClause(object, entry.letter))}};
        if (object->units.given)
            shown["units"] = jsonText(object->units.text);
        if (object->description.given)
            shown["description"] = jsonText(object->description.text);
        return shown;
    }
    const ObjectAnnotation* node = findNodeAnnotation(*annotations, path);
    if (node == nullptr || !node->description.given)
        return nullptr;
    return json{{"description", jsonText(node->description.text)}};
}

json listing(const PlacedTree& tree, const Annotations* annotations) {
    json items = json::array();
    const std::size_t count = travixEntryCount(tree);
    for (std::size_t i = 0; i < count; ++i) {
        const PlacedEntry& entry = tree.entries[i];
        const bool object = entry.kind == PlacedKind::Object;
        const char* syntax = object ? syntaxForTypeLetter(entry.letter) : nullptr;
        const std::string name = travixName(tree, entry);
        items.push_back(json::array(
            {entry.parent == NoPlacedEntry ? json(-1) : json(entry.parent), entry.line,
             jsonText(std::string_view(&entry.letter, object ? 1 : 0)),
             syntax != nullptr ? syntax : "", jsonText(name),
             placedOid(tree, static_cast<std::uint32_t>(i)),
             object ? json(entry.number) : json(nullptr), annotated(annotations, entry)}));
    }
    // Before the header is complete travix's MIB holds no node: the header records the walk took
    // are not left out by a stop, they are not placed at all.
    const std::size_t leftOut = tree.build == NoPlacedEntry ? 0 : tree.entries.size() - count;
    json stop = nullptr;
    if (tree.travixStopped)
        stop = json{{"line", tree.travixStop.line}, {"column", tree.travixStop.column}};
    return json{{"items", std::move(items)},
                {"complete", leftOut == 0 && !tree.full},
                {"stop", std::move(stop)},
                {"leftOut", leftOut}};
}

} // namespace

bool writeTreeListing(const PlacedTree& tree, const Annotations* annotations, std::FILE* out) {
    const std::string text =
        listing(tree, annotations).dump(-1, ' ', false, json::error_handler_t::replace);
    std::fputs(text.c_str(), out);
    std::fputc('\n', out);
    return std::fflush(out) == 0 && !std::ferror(out);
}
