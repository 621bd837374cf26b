// The checker's walk places every record with travix's own code and knows where travix stops;
// the placed tree it fills is the listing, cut where travix stops.
#include "tree_listing.h"

#include "../../check/json_text.h"
#include "../../check/placed_tree.h"
#include "../../mib/mib_text.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace {

using nlohmann::json;

json jsonText(std::string_view text) {
    return json(jsonSafeText(text.data(), text.size()));
}

json listing(const PlacedTree& tree) {
    json items = json::array();
    const std::size_t count = travixEntryCount(tree);
    for (std::size_t i = 0; i < count; ++i) {
        const PlacedEntry& entry = tree.entries[i];
        const bool object = entry.kind == PlacedKind::Object;
        const char* syntax = object ? syntaxForTypeLetter(entry.letter) : nullptr;
        const std::string name = travixName(tree, entry);
        items.push_back(
            json::array({entry.parent == NoPlacedEntry ? json(-1) : json(entry.parent), entry.line,
                         jsonText(std::string_view(&entry.letter, object ? 1 : 0)),
                         syntax != nullptr ? syntax : "", jsonText(name),
                         placedOid(tree, static_cast<std::uint32_t>(i)),
                         object ? json(entry.number) : json(nullptr)}));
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

bool writeTreeListing(const PlacedTree& tree, std::FILE* out) {
    const std::string text = listing(tree).dump(-1, ' ', false, json::error_handler_t::replace);
    std::fputs(text.c_str(), out);
    std::fputc('\n', out);
    return std::fflush(out) == 0 && !std::ferror(out);
}
