// The module as pysmi's JSON document: the imports, then one member a definition in the order of
// the SMIv2 module, each with its OID, then "meta". Each member is built and written in turn, so
// that a module of a million objects is never held whole as a JSON value.
#include "../check/annotation_findings.h"
#include "../check/json_text.h"
#include "annotated_clauses.h"
#include "conformance.h"
#include "formats.h"
#include "module_texts.h"
#include "text_out.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Members stay in the order they are added, as pysmi writes them.
using Json = nlohmann::ordered_json;

// Any bytes as a JSON string: well-formed UTF-8 as it is, any other byte as the code point of its
// value (the library refuses text that is not UTF-8).
Json text(const char* bytes, std::size_t length) {
    return Json(jsonSafeText(bytes, length));
}

// Measures the bytes with strlen, so the text ends at its first NUL byte.
Json text(const char* bytes) {
    return text(bytes, std::strlen(bytes));
}

std::string descriptorText(const DumpModule& module, const PlacedEntry& item) {
    // descriptorOf fills the stack buffer and returns the count of bytes it used. The string is
    // built from that count, so the buffer needs no terminating NUL.
    char descriptor[DescriptorBufferSize];
    return std::string(descriptor, descriptorOf(module, item, descriptor));
}

// What every definition starts with: its name and OID.
Json definition(const DumpModule& module, std::uint32_t index) {
    // oidText works the same way: it fills the buffer and gives back the length. The name goes
    // through text() so that any byte of the descriptor survives, but the OID is copied as it
    // stands. Because the library keeps insertion order, every definition's JSON begins with
    // "name" and then "oid", ahead of whatever members the caller adds.
    char oid[OidTextSize];
    const std::size_t oidLength = oidText(module, index, oid);
    return Json{{"name", text(descriptorText(module, itemAt(module, index)).c_str())},
                {"oid", std::string(oid, oidLength)}};
}

// Writes `"key": value` as the member it is of the document's top object, indented as a whole
// document's dump would indent it: the value is dumped inside an object of its own, whose braces
// are cut off.
void putMember(MibStream& out, const std::string& key, const Json& value, bool last = false) {
    // The key is made UTF-8 too. The dump has an indent of 2, no ASCII escaping, and the replace
    // handler, so invalid UTF-8 still in the value comes out replaced instead of throwing.
    const Json wrapper{{jsonSafeText(key.data(), key.size()), value}};
    const std::string dumped = wrapper.dump(2, ' ', false, Json::error_handler_t::replace);
    // "{\n" ... "\n}"
    putText(out, dumped.data() + 2, dumped.size() - 4);
    // Every member but the one marked last is followed by a comma. writeJson marks only "meta" as
    // last.
    putText(out, last ? "\n" : ",\n");
}

// In the order the document has always given them: SNMPv2-CONF, SNMPv2-SMI, then SNMPv2-TC.
Json imports(const DumpInput& input) {
    // "class" goes in first, so it leads the imports object.
    Json result{{"class", "imports"}};
    const std::vector<ImportList> lists = moduleImportLists(input);
    // Lists from any other module are left out, and a module with no list gets no member. If two
    // lists name the same module, the later one replaces the earlier one.
    for (const char* module : {"SNMPv2-CONF", "SNMPv2-SMI", "SNMPv2-TC"})
        for (const ImportList& list : lists)
            if (std::strcmp(list.module, module) == 0) {
                Json names = Json::array();
                for (const char* name : list.names)
                    names.push_back(name);
                result[module] = std::move(names);
            }
    return result;
}

// A text as pysmi's JSON gives it: the lines of a text of several joined by a blank, each
// trimmed.
Json annotatedText(const std::string& given) {
    // Text on one line is kept whole, with its blanks; only text of several lines is trimmed and
    // joined.
    if (given.find('\n') == std::string::npos)
        return text(given.c_str(), given.size());
    std::string joined;
    std::size_t start = 0;
    // The loop runs while start is at most the size, so the part after the last newline is visited
    // too. A trailing newline gives one empty line, which is then dropped.
    while (start <= given.size()) {
        std::size_t end = given.find('\n', start);
        if (end == std::string::npos)
            end = given.size();
        std::size_t first = start;
        std::size_t last = end;
        // Only blanks and tabs are trimmed, from both ends of each line.
        while (first < last && (given[first] == ' ' || given[first] == '\t'))
            ++first;
        while (last > first && (given[last - 1] == ' ' || given[last - 1] == '\t'))
            --last;
        // Empty or blank lines add nothing, so the result never holds two blanks in a row. For
        // example, "  a \n\n b" becomes "a b".
        if (last > first) {
            if (!joined.empty())
                joined += ' ';
            joined.append(given, first, last - first);
        }
        // This steps past the newline. After the last line, start passes the size and ends the
        // loop.
        start = end + 1;
    }
    return text(joined.c_str(), joined.size());
}

Json intervals(const AnnotatedIntervals& given) {
    // Each interval becomes {"min","max"} in the order given; no intervals give an empty array.
    Json list = Json::array();
    for (const AnnotatedInterval& interval : given.intervals)
        list.push_back(Json{{"min", interval.low}, {"max", interval.high}});
    return list;
}

Json annotatedSyntaxJson(const ObjectAnnotation& annotation, char letter) {
    const SyntaxRow& syntax = annotatedSyntax(&annotation, letter);
    // An enumeration is written only when the annotation gives one and the syntax takes named
    // numbers. Its type is then always INTEGER, whatever the syntax row's name.
    if (annotation.enumerationGiven && syntax.namedNumbers) {
        Json labels;
        // If a label appears twice, the later number overwrites the earlier one.
        for (const NamedNumber& named : annotation.enumeration)
            labels[named.label] = named.number;
        return Json{{"type", "INTEGER"},
                    {"class", "type"},
                    {"constraints", Json{{"enumeration", std::move(labels)}}}};
    }
    Json result{{"type", syntax.name}, {"class", "type"}};
    // A range applies only to non-string bases and a size only to string bases. A range given for
    // a string syntax, or a size for a number, adds no constraints.
    if (annotation.range.given && syntax.base != SyntaxBase::String)
        result["constraints"] = Json{{"range", intervals(annotation.range)}};
    else if (annotation.size.given && syntax.base == SyntaxBase::String)
        result["constraints"] = Json{{"size", intervals(annotation.size)}};
    return result;
}

Json annotatedDefault(const ObjectAnnotation& annotation, char letter) {
    // defaultClause gives the DEFVAL as SMIv2 text. Empty text means there is none.
    const std::string value = defaultClause(&annotation, letter);
    // pysmi's document gives an empty string's DEFVAL as no default at all.
    if (value.empty() || value == "\"\"")
        return Json();
    // For a quoted default, the first and last characters are the quotes and are cut off. The
    // inside is joined the way other texts are.
    if (value.front() == '"')
        return Json{{"value", annotatedText(value.substr(1, value.size() - 2))},
                    {"format", "string"}};
    if (defaultIsLabel(annotation, annotatedSyntax(&annotation, letter)))
        return Json{{"value", value}, {"format", "enum"}};
    // A decimal default takes the number stored in the annotation, not the clause text.
    return Json{{"value", annotation.defaultValue.number}, {"format", "decimal"}};
}

Json moduleIdentity(const DumpInput& input) {
    // The entry at BuildItem is the one written as the module identity.
    Json result = definition(*input.module, BuildItem);
    result["class"] = "moduleidentity";
    // pysmi writes the revision's date in a form of its own.
    char date[48];
    // The year is widened to long long for %lld, and the 48-byte buffer leaves room for the widest
    // values the fields can hold.
    std::snprintf(date, sizeof date, "%04lld-%02d-%02d %02d:%02d",
                  static_cast<long long>(input.date.year), input.date.month, input.date.day,
                  input.date.hour, input.date.minute);
    const Annotations* annotations = input.annotations;
    // With no annotated revisions there is one revision, stamped with the build date and time and
    // the fixed RevisionDescription.
    if (annotations == nullptr || annotations->module.revisions.empty()) {
        result["revisions"] =
            Json::array({Json{{"revision", date}, {"description", RevisionDescription}}});
    } else {
        Json revisions = Json::array();
        for (const AnnotatedRevision& revision : annotations->module.revisions) {
            // Each field is taken modulo its width (year 12345 becomes 2345), and the time is
            // always 00:00 because an annotated revision has only a date. The buffer from the
            // build date is reused.
            std::snprintf(date, sizeof date, "%04d-%02d-%02d 00:00", revision.year % 10000,
                          revision.month % 100, revision.day % 100);
            revisions.push_back(Json{{"revision", date},
                                     {"description", annotatedText(revision.description.text)}});
        }
        result["revisions"] = std::move(revisions);
    }
    char updated[32];
    // "lastupdated" uses moduleDateText's form, not the form of the revision dates above.
    result["lastupdated"] = moduleDateText(input.date, updated);
    result["organization"] = text(organizationText(input));
    result["contactinfo"] = text(contactText(input));
    char description[ModuleTextSize];
    result["description"] = text(moduleDescription(input, description));
    return result;
}

Json object(const DumpInput& input, std::uint32_t index) {
    const PlacedEntry& item = itemAt(*input.module, index);
    Json result = definition(*input.module, index);
    // Every object is written as a scalar.
    result["nodetype"] = "scalar";
    result["class"] = "objecttype";
    char description[ModuleTextSize];
    const ObjectAnnotation* annotation = objectAnnotation(input, item);
    // With no annotation, the syntax and access come from the entry's letter, the status is
    // "current", and the description is the generated one.
    if (annotation == nullptr) {
        result["syntax"] = Json{{"type", syntaxOf(item.letter)}, {"class", "type"}};
        result["maxaccess"] = maxAccessOf(item.letter);
        result["status"] = "current";
        result["description"] = text(objectDescription(item, description));
        return result;
    }
    result["syntax"] = annotatedSyntaxJson(*annotation, item.letter);
    Json value = annotatedDefault(*annotation, item.letter);
    if (!value.is_null())
        result["default"] = Json{{"default", std::move(value)}};
    if (annotation->units.given)
        result["units"] = annotatedText(annotation->units.text);
    result["maxaccess"] = accessClause(annotation, item.letter);
    if (annotation->reference.given)
        result["reference"] = annotatedText(annotation->reference.text);
    result["status"] = annotation->status.given ? annotation->status.text : "current";
    // A missing annotated description falls back to the generated one, just as in the unannotated
    // case.
    result["description"] = annotation->description.given
                                ? annotatedText(annotation->description.text)
                                : text(objectDescription(item, description));
    return result;
}

const char* objectStatus(const DumpInput& input, const PlacedEntry& item) {
    // This follows the same status rule as object(), so a group selects objects by the status
    // their own definitions show.
    const ObjectAnnotation* annotation = objectAnnotation(input, item);
    return annotation != nullptr && annotation->status.given ? annotation->status.text.c_str()
                                                             : "current";
}

Json group(const DumpInput& input, std::uint32_t index) {
    const DumpModule& module = *input.module;
    const GroupFilter filter = groupFilter(itemAt(module, index));
    Json objects = Json::array();
    // Every entry of the module is scanned for each group. Members come out in module order, each
    // one as a module and object pair.
    for (std::size_t at = 0; at < module.tree.entries.size(); ++at) {
        const PlacedEntry& item = itemAt(module, at);
        if (item.kind == PlacedKind::Object &&
            groupHolds(module, filter, at, objectStatus(input, item)))
            objects.push_back(Json{{"module", text(input.moduleName)},
                                   {"object", text(descriptorText(module, item).c_str())}});
    }
    Json result = definition(module, index);
    result["class"] = "objectgroup";
    result["objects"] = std::move(objects);
    result["status"] = filter.status;
    // The group's description is stored as it comes, without going through text().
    result["description"] = groupDescription(itemAt(module, index));
    return result;
}

Json compliance(const DumpInput& input, std::uint32_t index) {
    const DumpModule& module = *input.module;
    const char* status = statementStatus(itemAt(module, index));
    Json groups = Json::array();
    // requiredGroups yields entry indices. Each one is written with "object" first and "module"
    // second, the reverse of group()'s order.
    for (const std::uint32_t required : requiredGroups(module, index))
        groups.push_back(
            Json{{"object", text(descriptorText(module, itemAt(module, required)).c_str())},
                 {"module", text(input.moduleName)}});
    Json result = definition(module, index);
    result["class"] = "modulecompliance";
    result["modulecompliance"] = std::move(groups);
    result["status"] = status;
    result["description"] = complianceDescription(itemAt(module, index));
    return result;
}

Json identity(const DumpInput& input, std::uint32_t index) {
    const DumpModule& module = *input.module;
    Json result = definition(module, index);
    result["class"] = "objectidentity";
    // A node with no annotation keeps only its name, OID and class. The description is taken
    // without checking description.given, unlike in object().
    if (const ObjectAnnotation* node = describedNode(input, itemAt(module, index))) {
        result["status"] = node->status.given ? node->status.text : "current";
        result["description"] = annotatedText(node->description.text);
        if (node->reference.given)
            result["reference"] = annotatedText(node->reference.text);
    }
    return result;
}

} // namespace

void writeJson(const DumpInput& input, MibStream& out) {
    const DumpModule& module = *input.module;
    // The top object's braces are written by hand around the members, so only one member's value
    // is built at a time.
    putText(out, "{\n");
    putMember(out, "imports", imports(input));
    const auto key = [&module](std::uint32_t index) {
        return descriptorText(module, itemAt(module, index));
    };
    // The module identity follows the imports and precedes all other definitions.
    putMember(out, key(BuildItem), moduleIdentity(input));
    for (std::size_t at = 0; at < module.tree.entries.size(); ++at) {
        const std::uint32_t index = static_cast<std::uint32_t>(at);
        switch (itemAt(module, at).kind) {
        case PlacedKind::Header:
            // The build entry is skipped here because the module identity above has already
            // written it under the same key.
            if (index != BuildItem)
                putMember(out, key(index), identity(input, index));
            break;
        case PlacedKind::Node:
        case PlacedKind::Conformance:
            putMember(out, key(index), identity(input, index));
            break;
        case PlacedKind::Object:
            putMember(out, key(index), object(input, index));
            break;
        case PlacedKind::Group:
            putMember(out, key(index), group(input, index));
            break;
        case PlacedKind::Compliance:
            putMember(out, key(index), compliance(input, index));
            break;
        }
    }
    // "meta" comes last and is the only member written with no trailing comma. The version is
    // joined to the literal at compile time.
    putMember(out, "meta",
              Json{{"comments", Json::array({"Produced by travix-dump " TRAVIX_VERSION})},
                   {"module", text(input.moduleName)}},
              true);
    putText(out, "}\n");
}
