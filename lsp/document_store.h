// The documents the client has open: their text as the client last sent it, and the walk's view
// of that text, made when something asks for it and kept until the text changes again.
#pragma once

#include "../check/annotations.h"
#include "../check/definition_check.h"
#include "../check/placed_tree.h"
#include "text_positions.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A released file whose OIDs the documents must keep (travix-check --baseline), read once.
struct Baseline {
    std::string path;
    PlacedTree released;
};

struct AnnotationsView;

// What one walk of a document's text found and placed.
struct DocumentAnalysis {
    CheckResult result = CheckResult::Read;
    std::vector<Finding> findings;
    std::vector<Note> remarks; // notes after no finding, which fail nothing
    PlacedTree tree;
    std::vector<std::size_t> protocolLines; // where each protocol line starts
    std::vector<std::size_t> travixLines;   // where each of travix's lines starts
    // The annotations file beside a definition file, as it was when the text was walked; null
    // when there is none.
    std::unique_ptr<AnnotationsView> annotations;
};

struct Document {
    std::string uri;
    bool annotationsFile = false; // an annotations file (TOML), not a definition file
    std::string path;             // what findings call the file
    std::string text;
    std::int64_t version = 0;
    std::uint64_t edits = 0;                         // counts every change to `text`
    std::uint64_t publishedEdit = ~std::uint64_t{0}; // the edit whose diagnostics were sent
    std::uint64_t analysedEdit = ~std::uint64_t{0};
    std::unique_ptr<DocumentAnalysis> analysis;
    std::uint64_t walks = 0;            // how many times the text was walked
    const Baseline* baseline = nullptr; // the server's, when it holds documents to one
    // The words of the diagnostics last published, kept for the next (diagnostics.h).
    std::unordered_map<std::string, std::string> diagnosticWords;
    // Where the diagnostics of this definition file's annotations file were last sent; empty when
    // none were.
    std::string annotationsPublishedUri;
};

// A definition file's annotations file as the walk held the definitions to it: its text (the
// client's, when it has the file open, else the disk's) and what it says, its findings at byte
// columns in `analysis`, so that the file can be shown and pointed into as a document is.
struct AnnotationsView {
    Document file;
    DocumentAnalysis analysis; // findings and line starts only: the file is not walked
    Annotations annotations;
    bool open = false; // the text is the client's
};

// Where the annotations file of the text a client names `uri` is looked for, and what it holds.
struct AnnotationsSource {
    std::string uri;
    std::string text;
    std::int64_t version = 0;
    bool open = false;
};

using DocumentStore = std::map<std::string, Document>;

// The document at `uri`, or null when the client has not opened it.
Document* findDocument(DocumentStore& store, const std::string& uri);

Document& openDocument(DocumentStore& store, const std::string& uri, std::string text,
                       std::int64_t version);

// Replaces the text between `start` and `end` (clamped to the text) with `replacement`.
void replaceText(Document& document, TextPosition start, TextPosition end,
                 std::string_view replacement, PositionEncoding encoding);

// Replaces the whole text.
void setText(Document& document, std::string text);

// The walk's view of the document's present text, walking it if it changed since the last walk.
// A definition file is held to its annotations file, open in `store` or on the disk.
const DocumentAnalysis& analysisOf(Document& document, const DocumentStore& store);

// The walk's view of `text`, named `path`: what a file with this text would get, held to
// `baseline` when one is given (a file of another device is not compared, as nothing in it can be)
// and, as travix-check --annotations holds it, to `annotations` when one is given.
std::unique_ptr<DocumentAnalysis> analyseText(const std::string& text, const std::string& path,
                                              const Baseline* baseline,
                                              const AnnotationsSource* annotations = nullptr);
