// Reads the annotations file's TOML into the plain model; the shape of the file (its tables, keys
// and the kinds of their values) is held to the form here, its meaning in annotation_findings.
#include "annotations.h"

#include "nearest_name.h"

#include <toml++/toml.h>

#include <algorithm>
#include <string_view>

namespace {

// Every take function writes into the same model and findings list through these references, so
// the caller's objects are filled in place and nothing is returned.
struct Reader {
    Annotations& annotations;
    std::vector<AnnotationFinding>& findings;
};

// Gives the start of a node's region as a line and column, so each finding and each annotated
// value points at where its text begins.
SourcePlace placeOf(const toml::source_region& region) {
    return SourcePlace{region.begin.line, region.begin.column};
}

// Builds one MessageArg per argument in the order given, so the arguments must follow the order of
// the message's placeholders.
template <class... Args>
void add(Reader& reader, MessageId id, SourcePlace place, Args&&... arguments) {
    reader.findings.push_back(
        AnnotationFinding{id, place, {MessageArg(std::forward<Args>(arguments))...}});
}

// Names the kind of value the file actually gave, for the second half of a wrong-kind finding; a
// node of no type falls through to "nothing".
const char* kindOf(const toml::node& node) {
    switch (node.type()) {
    case toml::node_type::string:
        return "a string";
    case toml::node_type::integer:
        return "an integer";
    case toml::node_type::floating_point:
        return "a float";
    case toml::node_type::boolean:
        return "a boolean";
    case toml::node_type::table:
        return "a table";
    case toml::node_type::array:
        return "an array";
    case toml::node_type::date:
        return "a date";
    case toml::node_type::time:
        return "a time";
    case toml::node_type::date_time:
        return "a date and time";
    case toml::node_type::none:
        break;
    }
    return "nothing";
}

// A key as a finding names it: objects."sys.name".units.
std::string keyName(std::string_view table, std::string_view key) {
    std::string name(table);
    if (!name.empty())
        name += '.';
    // Bare keys hold only ASCII letters, digits, '-' and '_' and are written as they stand; any
    // other key is quoted and escaped. For example, table "objects" and key "sys.name" give
    // objects."sys.name". An empty key is quoted too, since it fails the non-empty test.
    const bool bare = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
    if (bare) {
        name += key;
    } else {
        name += '"';
        name += escapedText(key.data(), key.size());
        name += '"';
    }
    return name;
}

// Joins the allowed keys with ", " for the message that lists what a table may hold.
std::string listed(const std::vector<std::string_view>& keys) {
    std::string list;
    for (const std::string_view key : keys) {
        if (!list.empty())
            list += ", ";
        list += key;
    }
    return list;
}

void unknownKey(Reader& reader, const toml::key& key, const std::string& where,
                const std::vector<std::string_view>& keys) {
    // The finding carries whether a near key was found, that key, and the whole list, so the
    // message can suggest one name or fall back to listing them all.
    const std::string_view nearest = nearestName(key.str(), keys);
    add(reader, MessageId::AnnotationUnknownKey, placeOf(key.source()),
        escapedText(key.str().data(), key.str().size()), where, !nearest.empty(),
        std::string(nearest), listed(keys));
}

// On a mismatch the finding says what was wanted (a table unless the caller names another wording)
// and what was found, and the caller is told to skip the value.
bool isTable(Reader& reader, const toml::node& node, const std::string& where,
             const char* wanted = "a table") {
    if (node.is_table())
        return true;
    add(reader, MessageId::AnnotationWrongKind, placeOf(node.source()), where, wanted,
        kindOf(node));
    return false;
}

void takeText(Reader& reader, const toml::node& node, const std::string& where,
              AnnotatedText& text) {
    if (!node.is_string()) {
        add(reader, MessageId::AnnotationWrongKind, placeOf(node.source()), where, "a string",
            kindOf(node));
        return;
    }
    // `given` becomes true only here, so a key of the wrong kind leaves the text absent, as if it
    // had not been written.
    text = AnnotatedText{true, node.as_string()->get(), placeOf(node.source())};
}

const char* const IntervalsKind = "a list of numbers and [low, high] pairs";

// The result is all or nothing: the first bad element is reported and the function returns,
// leaving `intervals` untouched and dropping the elements already read. For example, [1, [5, 10]]
// gives 1..1 and 5..10. Whether low is at most high is not checked here.
void takeIntervals(Reader& reader, const toml::node& node, const std::string& where,
                   AnnotatedIntervals& intervals) {
    const toml::array* array = node.as_array();
    if (array == nullptr) {
        add(reader, MessageId::AnnotationWrongKind, placeOf(node.source()), where, IntervalsKind,
            kindOf(node));
        return;
    }
    if (array->empty()) {
        add(reader, MessageId::AnnotationEmptyList, placeOf(node.source()), where);
        return;
    }
    AnnotatedIntervals taken{true, {}, placeOf(node.source())};
    for (const toml::node& element : *array) {
        const SourcePlace place = placeOf(element.source());
        if (const toml::value<std::int64_t>* single = element.as_integer()) {
            taken.intervals.push_back(AnnotatedInterval{single->get(), single->get(), place});
            continue;
        }
        const toml::array* pair = element.as_array();
        if (pair == nullptr || pair->size() != 2 || !(*pair)[0].is_integer() ||
            !(*pair)[1].is_integer()) {
            // A null pair means the element was not an array at all, so its own kind is named; an
            // array of the wrong shape gets the fixed wording instead.
            add(reader, MessageId::AnnotationWrongKind, place, where, IntervalsKind,
                pair != nullptr ? "an array that is not two integers" : kindOf(element));
            return;
        }
        taken.intervals.push_back(AnnotatedInterval{(*pair)[0].as_integer()->get(),
                                                    (*pair)[1].as_integer()->get(), place});
    }
    intervals = std::move(taken);
}

// Orders places by line, then by column within a line.
bool earlier(SourcePlace a, SourcePlace b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// Like the intervals, an enumeration is taken whole or not at all: one value that is not an
// integer reports at that label's own key path and discards every label read so far.
void takeEnumeration(Reader& reader, const toml::node& node, const std::string& where,
                     ObjectAnnotation& object) {
    const toml::table* table = node.as_table();
    if (table == nullptr) {
        add(reader, MessageId::AnnotationWrongKind, placeOf(node.source()), where,
            "a table of labels and numbers ({ up = 1, down = 2 })", kindOf(node));
        return;
    }
    if (table->empty()) {
        add(reader, MessageId::AnnotationEmptyList, placeOf(node.source()), where);
        return;
    }
    std::vector<NamedNumber> numbers;
    for (const auto& [key, value] : *table) {
        if (!value.is_integer()) {
            add(reader, MessageId::AnnotationWrongKind, placeOf(value.source()),
                keyName(where, key.str()), "an integer", kindOf(value));
            return;
        }
        // The key's place, not the value's, is kept, and the sort below uses it to put the labels
        // back into the order they were written.
        numbers.push_back(
            NamedNumber{std::string(key.str()), value.as_integer()->get(), placeOf(key.source())});
    }
    // TOML's tables are sorted by key; the file's order is the one its writer chose.
    std::sort(numbers.begin(), numbers.end(),
              [](const NamedNumber& a, const NamedNumber& b) { return earlier(a.place, b.place); });
    // Set only after every label has been read, so a rejected enumeration leaves the object
    // without one.
    object.enumerationGiven = true;
    object.enumeration = std::move(numbers);
    object.enumerationPlace = placeOf(node.source());
}

// A boolean becomes the label "true" or "false". A float, array, table or date is reported, and
// the default is left as it was (None unless already set).
void takeDefault(Reader& reader, const toml::node& node, const std::string& where,
                 AnnotatedDefault& value) {
    const SourcePlace place = placeOf(node.source());
    if (const toml::value<std::int64_t>* number = node.as_integer())
        value = AnnotatedDefault{DefaultKind::Number, {}, number->get(), place};
    else if (const toml::value<std::string>* text = node.as_string())
        value = AnnotatedDefault{DefaultKind::Text, text->get(), 0, place};
    else if (const toml::value<bool>* truth = node.as_boolean())
        value = AnnotatedDefault{DefaultKind::Label, truth->get() ? "true" : "false", 0, place};
    else
        add(reader, MessageId::AnnotationWrongKind, place, where, "a label, a number or a string",
            kindOf(node));
}

// NodeKeys only feeds the suggestion for an unknown key on a node. ObjectKeys also lets a node's
// object-only key be told apart from a misspelling.
const std::vector<std::string_view> NodeKeys{"description", "status", "reference"};
const std::vector<std::string_view> ObjectKeys{"description", "syntax",   "size", "range",
                                               "access",      "units",    "enum", "default",
                                               "status",      "reference"};

// The keys of a node's or an object's table.
void takeEntry(Reader& reader, const toml::table& table, const std::string& where, bool node,
               ObjectAnnotation& entry) {
    // The three keys shared by nodes and objects are matched first. Only then is a node's key
    // checked against ObjectKeys, so "units" on a node gets the object-key finding while "unitz"
    // gets the unknown-key finding with the node's list.
    for (const auto& [key, value] : table) {
        const std::string_view name = key.str();
        const std::string at = keyName(where, name);
        if (name == "description") {
            takeText(reader, value, at, entry.description);
        } else if (name == "status") {
            takeText(reader, value, at, entry.status);
        } else if (name == "reference") {
            takeText(reader, value, at, entry.reference);
        } else if (node &&
                   std::find(ObjectKeys.begin(), ObjectKeys.end(), name) != ObjectKeys.end()) {
            // The path is escaped for the message because a path key may hold any characters the
            // TOML string allowed.
            add(reader, MessageId::AnnotationObjectKeyOnNode, placeOf(key.source()),
                std::string(name), escapedText(entry.path.data(), entry.path.size()));
        } else if (node) {
            unknownKey(reader, key, where, NodeKeys);
        } else if (name == "syntax") {
            takeText(reader, value, at, entry.syntax);
        } else if (name == "size") {
            takeIntervals(reader, value, at, entry.size);
        } else if (name == "range") {
            takeIntervals(reader, value, at, entry.range);
        } else if (name == "access") {
            takeText(reader, value, at, entry.access);
        } else if (name == "units") {
            takeText(reader, value, at, entry.units);
        } else if (name == "enum") {
            takeEnumeration(reader, value, at, entry);
        } else if (name == "default") {
            takeDefault(reader, value, at, entry.defaultValue);
        } else {
            unknownKey(reader, key, where, ObjectKeys);
        }
    }
}

// Each entry of the nodes or objects table must itself be a table; one that is not is reported and
// skipped, and the entries after it are still read.
void takeEntries(Reader& reader, const toml::node& node, std::string_view tableName, bool nodes) {
    if (!isTable(reader, node, std::string(tableName)))
        return;
    auto& entries = nodes ? reader.annotations.nodes : reader.annotations.objects;
    for (const auto& [key, value] : *node.as_table()) {
        const std::string where = keyName(tableName, key.str());
        if (!isTable(reader, value, where))
            continue;
        ObjectAnnotation entry;
        entry.path = std::string(key.str());
        entry.place = placeOf(key.source());
        takeEntry(reader, *value.as_table(), where, nodes, entry);
        // The map key is copied from entry.path before the entry is moved into the value, because
        // a pair constructs its first member before its second.
        entries.emplace(entry.path, std::move(entry));
    }
}

const std::vector<std::string_view> RevisionKeys{"date", "description"};

// Labels count from 1, and they count elements that are not tables too, so module.revision[3] is
// always the third element written even when an earlier one was skipped.
void takeRevisions(Reader& reader, const toml::node& node, const std::string& where) {
    const toml::array* array = node.as_array();
    if (array == nullptr) {
        add(reader, MessageId::AnnotationWrongKind, placeOf(node.source()), where,
            "a list of tables ([[module.revision]])", kindOf(node));
        return;
    }
    std::size_t number = 0;
    for (const toml::node& element : *array) {
        const std::string at = where + "[" + std::to_string(++number) + "]";
        if (!isTable(reader, element, at))
            continue;
        AnnotatedRevision revision;
        // Starts at the revision table's place, so a revision without a date still has somewhere
        // to be reported; a date key moves it to the date.
        revision.place = placeOf(element.source());
        for (const auto& [key, value] : *element.as_table()) {
            if (key.str() == "date") {
                // Only an unquoted TOML date is taken. A quoted string, a date and time, or any
                // other kind is reported here.
                if (const toml::value<toml::date>* date = value.as_date()) {
                    revision.dateGiven = true;
                    revision.year = date->get().year;
                    revision.month = date->get().month;
                    revision.day = date->get().day;
                    revision.place = placeOf(value.source());
                } else {
                    add(reader, MessageId::AnnotationWrongKind, placeOf(value.source()),
                        at + ".date", "a date, unquoted (2026-12-01)", kindOf(value));
                    revision.place = placeOf(value.source());
                    revision.dateGiven = true; // told already: not missing as well
                    // A year of -1 marks a date that was given but unusable, since the fields
                    // cannot otherwise tell it from a real date.
                    revision.year = -1;
                }
            } else if (key.str() == "description") {
                takeText(reader, value, at + ".description", revision.description);
            } else {
                unknownKey(reader, key, at, RevisionKeys);
            }
        }
        // Revisions are kept in the order written, along with any whose keys were all wrong, so
        // later checks still see one revision per table.
        reader.annotations.module.revisions.push_back(std::move(revision));
    }
}

const std::vector<std::string_view> ModuleKeys{"name",         "prefix",      "organization",
                                               "contact-info", "description", "revision"};

// Module keys that are not strings are reported by takeText and stay not given; the revision key
// goes to its own reader.
void takeModule(Reader& reader, const toml::node& node) {
    if (!isTable(reader, node, "module"))
        return;
    ModuleAnnotation& module = reader.annotations.module;
    for (const auto& [key, value] : *node.as_table()) {
        const std::string_view name = key.str();
        const std::string at = keyName("module", name);
        if (name == "name")
            takeText(reader, value, at, module.name);
        else if (name == "prefix")
            takeText(reader, value, at, module.prefix);
        else if (name == "organization")
            takeText(reader, value, at, module.organization);
        else if (name == "contact-info")
            takeText(reader, value, at, module.contactInfo);
        else if (name == "description")
            takeText(reader, value, at, module.description);
        else if (name == "revision")
            takeRevisions(reader, value, at);
        else
            unknownKey(reader, key, "module", ModuleKeys);
    }
}

const std::vector<std::string_view> TopKeys{"module", "nodes", "objects"};

} // namespace

void readAnnotations(const std::string& text, Annotations& annotations,
                     std::vector<AnnotationFinding>& findings) {
    // The file counts as present even when its text fails to parse, so later checks know an
    // annotations file was given.
    annotations.present = true;
    Reader reader{annotations, findings};
    toml::parse_result result = toml::parse(std::string_view(text));
    // A syntax error yields a single finding at the error's place, and nothing of the file is
    // read.
    if (!result) {
        const toml::parse_error& error = result.error();
        add(reader, MessageId::AnnotationNotToml, placeOf(error.source()),
            escapedText(error.description().data(), error.description().size()));
        return;
    }
    // Only the three top-level tables are read, each by its own reader. Any other top-level key
    // gets an unknown-key finding with those three names suggested.
    for (const auto& [key, value] : result.table()) {
        if (key.str() == "module")
            takeModule(reader, value);
        else if (key.str() == "nodes")
            takeEntries(reader, value, "nodes", true);
        else if (key.str() == "objects")
            takeEntries(reader, value, "objects", false);
        else
            unknownKey(reader, key, "the annotations file", TopKeys);
    }
}

// The map's std::less<> comparator lets find take the string_view directly, with no string built
// for the lookup.
const ObjectAnnotation* findNodeAnnotation(const Annotations& annotations, std::string_view path) {
    const auto found = annotations.nodes.find(path);
    return found != annotations.nodes.end() ? &found->second : nullptr;
}

// Same lookup as for nodes, in the objects map; a path annotated only as a node is not found here.
const ObjectAnnotation* findObjectAnnotation(const Annotations& annotations,
                                             std::string_view path) {
    const auto found = annotations.objects.find(path);
    return found != annotations.objects.end() ? &found->second : nullptr;
}
