// What in an annotations file would give a wrong or refused module, found against the definition
// file's placed tree, and how the findings of that file are told.
#pragma once

#include "annotation_types.h"
#include "annotations.h"
#include "placed_tree.h"

#include <cstdio>
#include <string>
#include <vector>

// Adds to `findings` what the annotations say that the tree or SMIv2 cannot take.
void checkAnnotations(const Annotations& annotations, const PlacedTree& tree,
                      std::vector<AnnotationFinding>& findings);

// The syntax an object is written with: its annotation's, when known and fitting its letter, or
// its letter's.
const SyntaxRow& annotatedSyntax(const ObjectAnnotation* annotation, char letter);

// Whether the default is a label: the object has named numbers (its own, or TruthValue's).
bool defaultIsLabel(const ObjectAnnotation& annotation, const SyntaxRow& syntax);

// Tells the findings to `sink` as findings of the annotations file `path`, whose text is `text`,
// in the order of the file; the sink's file is left as it was.
void reportAnnotationFindings(FindingSink& sink, const char* path, const std::string& text,
                              std::vector<AnnotationFinding>& findings);

// A finding of row `id` at `place` in the annotations file `path`, whose text is `text`, showing
// that line; the caller adds notes and tells it.
Finding makeAnnotationFinding(const FindingSink& sink, const char* path, const std::string& text,
                              MessageId id, SourcePlace place, std::vector<MessageArg> arguments);

// Reads the annotations file `path` whole; false, with errno, when it cannot be opened or read.
bool readAnnotationsFile(const char* path, std::string& text);
