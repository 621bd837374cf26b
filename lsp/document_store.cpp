/*
 * Keeps the client's open documents in a map keyed by URI and applies their text changes. Every
 * change, whole or partial, bumps `edits`, which analysisOf compares with analysedEdit to decide
 * whether to walk the text again.
 */
#include "document_store.h"

#include "document_uri.h"

Document* findDocument(DocumentStore& store, const std::string& uri) {
    const auto found = store.find(uri);
    return found == store.end() ? nullptr : &found->second;
}

Document& openDocument(DocumentStore& store, const std::string& uri, std::string text,
                       std::int64_t version) {
    // operator[] creates the entry when it is missing, so opening a URI that is already open
    // replaces its text and version in place.
    Document& document = store[uri];
    document.uri = uri;
    document.path = pathOfUri(uri);
    document.version = version;
    setText(document, std::move(text));
    return document;
}

void replaceText(Document& document, TextPosition start, TextPosition end,
                 std::string_view replacement, PositionEncoding encoding) {
    const std::size_t from = offsetOfPositionByScan(document.text, start, encoding);
    std::size_t to = offsetOfPositionByScan(document.text, end, encoding);
    // An end before the start is clamped to an empty span, so the replacement is inserted at the
    // start.
    if (to < from)
        to = from;
    document.text.replace(from, to - from, replacement);
    ++document.edits;
}

void setText(Document& document, std::string text) {
    document.text = std::move(text);
    ++document.edits;
}
