/*
 * Reads the protocol's JSON and converts places. Each reader checks, through member, that the
 * container is an object, that the member exists and that its type is right before taking it;
 * otherwise it returns false and leaves `out` as it was. travixLines holds the byte offset where
 * each travix line starts, indexed by line minus one, and turns the walk's (line, column) places
 * into byte offsets and back, while protocolLines and the client's encoding serve protocol
 * positions.
 */
#include "protocol.h"

#include <algorithm>

// A non-object gives null, so a chain of lookups stops at its first missing step.
const Json* member(const Json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

bool readString(const Json& object, const char* key, std::string& out) {
    const Json* value = member(object, key);
    if (value == nullptr || !value->is_string())
        return false;
    out = value->get_ref<const std::string&>();
    return true;
}

bool readInteger(const Json& object, const char* key, std::int64_t& out) {
    const Json* value = member(object, key);
    // Only JSON integers pass: 3.0 is a float and is refused.
    if (value == nullptr || !value->is_number_integer())
        return false;
    out = value->get<std::int64_t>();
    return true;
}

bool readPosition(const Json& object, const char* key, TextPosition& out) {
    const Json* position = member(object, key);
    std::int64_t line = 0;
    std::int64_t character = 0;
    // A negative line or character refuses the whole position.
    if (position == nullptr || !readInteger(*position, "line", line) ||
        !readInteger(*position, "character", character) || line < 0 || character < 0)
        return false;
    out = TextPosition{static_cast<std::uint64_t>(line), static_cast<std::uint64_t>(character)};
    return true;
}

bool readRange(const Json& object, const char* key, TextPosition& start, TextPosition& end) {
    const Json* range = member(object, key);
    return range != nullptr && readPosition(*range, "start", start) &&
           readPosition(*range, "end", end);
}

Document* requestDocument(DocumentStore& store, const Json& params) {
    const Json* textDocument = member(params, "textDocument");
    std::string uri;
    if (textDocument == nullptr || !readString(*textDocument, "uri", uri))
        return nullptr;
    return findDocument(store, uri);
}

Json positionJson(TextPosition position) {
    return Json{{"line", position.line}, {"character", position.character}};
}

Json byteRange(const DocumentView& view, std::size_t from, std::size_t to) {
    const std::string& text = view.document.text;
    const auto& lines = view.analysis.protocolLines;
    return Json{{"start", positionJson(positionOfOffset(text, lines, from, view.encoding))},
                {"end", positionJson(positionOfOffset(text, lines, to, view.encoding))}};
}

std::string_view travixLineText(const DocumentView& view, std::uint64_t line) {
    const std::string_view text = view.document.text;
    const auto& starts = view.analysis.travixLines;
    if (line == 0 || line > starts.size())
        return std::string_view();
    const std::size_t start = starts[static_cast<std::size_t>(line - 1)];
    std::size_t end =
        line < starts.size() ? starts[static_cast<std::size_t>(line)] - 1 : text.size();
    if (end > start && text[end - 1] == '\r' && line < starts.size())
        --end;
    return text.substr(start, end - start);
}

std::size_t offsetOfPlace(const DocumentView& view, SourcePlace place) {
    const auto& starts = view.analysis.travixLines;
    if (place.line == 0)
        return 0;
    if (place.line > starts.size())
        return view.document.text.size();
    const std::string_view line = travixLineText(view, place.line);
    // Columns count from 1, 0 is taken as 1, and a column past the line's end is clamped to it.
    const std::size_t column = place.column == 0 ? 0 : static_cast<std::size_t>(place.column - 1);
    return starts[static_cast<std::size_t>(place.line - 1)] + std::min(column, line.size());
}

std::uint64_t travixLineAt(const DocumentView& view, std::size_t offset) {
    const auto& starts = view.analysis.travixLines;
    return static_cast<std::uint64_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                      starts.begin());
}

std::size_t offsetOf(const DocumentView& view, TextPosition position) {
    return offsetOfPosition(view.document.text, view.analysis.protocolLines, position,
                            view.encoding);
}

std::string messageText(const Json& message) {
    return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}
