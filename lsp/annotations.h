// Where the server meets a definition file's annotations file (the words operators read in the
// strict module, keyed by the definition file's paths): where it is found, what a record's entry
// says, and going between a record and its entry.
//
// A definition file's annotations file has its name with `.toml` for its extension, in the same
// folder (router.def, router.toml); the client's text wins over the disk's while it has the file
// open.
#pragma once

#include "document_store.h"
#include "protocol.h"

#include <string>

// The URI of the annotations file of the definition file at `uri`; empty when it has none (it is
// itself an annotations file, or names no file).
std::string annotationsUriOf(const std::string& uri);

// Whether the client's file at `uri` is an annotations file rather than a definition file.
bool isAnnotationsUri(const std::string& uri);

// The annotations file of `definitions`: open in `store`, else read from the disk. False when
// there is none.
bool findAnnotationsSource(const Document& definitions, const DocumentStore& store,
                           AnnotationsSource& source);

// The place `place`, whose column counts characters, with its column counting bytes of `text`.
SourcePlace bytePlace(const std::string& text, const std::vector<std::size_t>& travixLines,
                      SourcePlace place);

struct RecordAnnotation {
    std::string description;
    std::string units;
    std::string syntax;
    std::string access;
};

// What the annotations file beside the document says of the placed entry at `entry`; false when
// there is none.
bool findAnnotation(const DocumentAnalysis& analysis, std::uint32_t entry,
                    RecordAnnotation& annotation);

// The location of the table of the placed entry at `entry` in the annotations file; false when
// the file names it nowhere.
bool annotationLocation(const DocumentAnalysis& analysis, std::uint32_t entry,
                        PositionEncoding encoding, Json& location);

// From the table header `[objects."path"]` or `[nodes."path"]` at `position` of the annotations
// file `annotations` to the record in an open definition file that placed that path; null when
// there is none.
Json recordOfTable(DocumentStore& store, Document& annotations, TextPosition position,
                   PositionEncoding encoding);
