// Where the server meets a definition file's annotations file (a record's description and units,
// written beside the definitions for the strict module). Hover shows what this finds; diagnostics
// of the annotations file and going between a record and its entry are to join here too. Until
// annotations files are read, nothing is found.
#pragma once

#include "document_store.h"

#include <string>

struct RecordAnnotation {
    std::string description;
    std::string units;
};

// What the annotations file beside `document` says of the placed entry at `entry`; false when
// there is none.
bool findAnnotation(const Document& document, const PlacedTree& tree, std::uint32_t entry,
                    RecordAnnotation& annotation);
