// The protocol's JSON as the server reads and writes it: members read only after their type is
// checked (the library ends the program, rather than throw, on a wrong one), and places converted
// between the walk's (line, byte column) and the protocol's positions.
#pragma once

#include "document_store.h"
#include "text_positions.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

using Json = nlohmann::json;

// The member `key` of `object`, or null when `object` is no object or has no such member.
const Json* member(const Json& object, const char* key);
bool readString(const Json& object, const char* key, std::string& out);
bool readInteger(const Json& object, const char* key, std::int64_t& out);
bool readPosition(const Json& object, const char* key, TextPosition& out);
// {"start": ..., "end": ...}
bool readRange(const Json& object, const char* key, TextPosition& start, TextPosition& end);

// The document a request names in params.textDocument.uri, or null.
Document* requestDocument(DocumentStore& store, const Json& params);

// What a feature reads: the document, the walk's view of its text, and how columns count.
struct DocumentView {
    Document& document;
    const DocumentAnalysis& analysis;
    PositionEncoding encoding;
};

Json positionJson(TextPosition position);
// The protocol range of the bytes [from, to) of the document's text.
Json byteRange(const DocumentView& view, std::size_t from, std::size_t to);

// The byte offset of a place the walk names, clamped to its line's end (before its LF).
std::size_t offsetOfPlace(const DocumentView& view, SourcePlace place);

// travix's line (from 1) at byte `offset`.
std::uint64_t travixLineAt(const DocumentView& view, std::size_t offset);

// The bytes of travix's line `line` (from 1), without its line end.
std::string_view travixLineText(const DocumentView& view, std::uint64_t line);

// The byte offset of the protocol position.
std::size_t offsetOf(const DocumentView& view, TextPosition position);

// The message as the server writes it: bytes that are not UTF-8 (a name cut by travix's line
// limit mid-character) as U+FFFD, so that writing never fails.
std::string messageText(const Json& message);
