// The annotations file: the words and rules operators read in a MIB (descriptions, units,
// access, syntax, ranges, named numbers), kept in a TOML file beside the definition file and keyed
// by its paths. travix ignores it; travix-check holds it to the definition file and to SMI's
// rules, travix-dump writes it into the strict module. Every value keeps its place in the file.
#pragma once

#include "findings.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A text of the file and where it stands; `given` false when the key is absent.
struct AnnotatedText {
    bool given = false;
    std::string text;
    SourcePlace place{0, 0};
};

// One interval of a range or size: `low`..`high`, or a single value when both are equal.
struct AnnotatedInterval {
    std::int64_t low;
    std::int64_t high;
    SourcePlace place;
};

struct AnnotatedIntervals {
    bool given = false;
    std::vector<AnnotatedInterval> intervals;
    SourcePlace place{0, 0};
};

// A named number of an enumeration: `up = 1`.
struct NamedNumber {
    std::string label;
    std::int64_t number;
    SourcePlace place;
};

enum class DefaultKind { None, Label, Number, Text };

struct AnnotatedDefault {
    DefaultKind kind = DefaultKind::None;
    std::string text; // a label or a string
    std::int64_t number = 0;
    SourcePlace place{0, 0};
};

// What a node's or an object's table holds. Nodes take description, status and reference;
// objects take every key.
struct ObjectAnnotation {
    std::string path;
    SourcePlace place{0, 0}; // of its key in the file
    AnnotatedText description;
    AnnotatedText syntax;
    AnnotatedIntervals size;
    AnnotatedIntervals range;
    AnnotatedText access;
    AnnotatedText units;
    bool enumerationGiven = false;
    std::vector<NamedNumber> enumeration; // in the order of the file
    SourcePlace enumerationPlace{0, 0};
    AnnotatedDefault defaultValue;
    AnnotatedText status;
    AnnotatedText reference;
};

struct AnnotatedRevision {
    bool dateGiven = false;
    int year = 0;
    int month = 0;
    int day = 0;
    SourcePlace place{0, 0}; // of the date, or of the revision when it has none
    AnnotatedText description;
};

struct ModuleAnnotation {
    AnnotatedText name;
    AnnotatedText prefix;
    AnnotatedText organization;
    AnnotatedText contactInfo;
    AnnotatedText description;
    std::vector<AnnotatedRevision> revisions; // newest first, as the file gives them
};

// A finding about the annotations file, before it is told: the sink's file is another one.
struct AnnotationFinding {
    MessageId id;
    SourcePlace place;
    std::vector<MessageArg> arguments;
};

struct Annotations {
    bool present = false; // read from a file
    ModuleAnnotation module;
    // Keyed by the definition file's paths.
    std::map<std::string, ObjectAnnotation, std::less<>> nodes;
    std::map<std::string, ObjectAnnotation, std::less<>> objects;
};

// Reads the TOML text into `annotations`; what the file holds that the form does not take (a TOML
// syntax error, an unknown key, a value of the wrong kind) is added to `findings`.
void readAnnotations(const std::string& text, Annotations& annotations,
                     std::vector<AnnotationFinding>& findings);

// The annotation of the node or object named by `path`, or null.
const ObjectAnnotation* findNodeAnnotation(const Annotations& annotations, std::string_view path);
const ObjectAnnotation* findObjectAnnotation(const Annotations& annotations, std::string_view path);
