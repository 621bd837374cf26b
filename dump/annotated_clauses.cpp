// The annotated clauses, made from the syntax table the checker holds the file to.
#include "annotated_clauses.h"

#include "../check/annotation_findings.h"
#include "module_texts.h"

#include <algorithm>
#include <cstring>

// Only object entries are looked up, by their entry name; with no annotations file every object
// keeps the clauses of its letter.
const ObjectAnnotation* objectAnnotation(const DumpInput& input, const PlacedEntry& item) {
    if (input.annotations == nullptr || item.kind != PlacedKind::Object)
        return nullptr;
    return findObjectAnnotation(*input.annotations, entryName(item));
}

// Only node and header entries qualify, and only when their annotation gives a description, so a
// node annotated without one stays a plain node.
const ObjectAnnotation* describedNode(const DumpInput& input, const PlacedEntry& item) {
    if (input.annotations == nullptr ||
        (item.kind != PlacedKind::Node && item.kind != PlacedKind::Header))
        return nullptr;
    const ObjectAnnotation* node = findNodeAnnotation(*input.annotations, entryName(item));
    return node != nullptr && node->description.given ? node : nullptr;
}

namespace {

// Intervals are joined by " | ", and one whose ends are equal is written as a single number:
// {1..10, 20} gives "1..10 | 20".
std::string intervals(const AnnotatedIntervals& given) {
    std::string text;
    for (const AnnotatedInterval& interval : given.intervals) {
        text += text.empty() ? "" : " | ";
        text += std::to_string(interval.low);
        if (interval.high != interval.low)
            text += ".." + std::to_string(interval.high);
    }
    return text;
}

// Named numbers on one line while it stays short, else one a line under SYNTAX.
std::string namedNumbers(const ObjectAnnotation& annotation) {
    // Each item's length counts two more for the ", " it may bring; up(1) and down(2) total 7 + 9
    // = 16, within 48, so they stay on one line.
    std::vector<std::string> items;
    std::size_t length = 0;
    for (const NamedNumber& named : annotation.enumeration) {
        items.push_back(named.label + "(" + std::to_string(named.number) + ")");
        length += items.back().size() + 2;
    }
    const bool oneLine = length <= 48;
    std::string text = "INTEGER {";
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Continuation lines indent the items under SYNTAX, and the closing brace lines up four
        // columns to the left of them.
        text += oneLine ? " " : "\n                    ";
        text += items[i];
        if (i + 1 < items.size())
            text += ",";
    }
    text += oneLine ? " }" : "\n                }";
    return text;
}

} // namespace

// Named numbers win only where the syntax row allows them; a range applies only to a non-string
// base and a size only to a string base, so a range on a string or a size on a number is left out.
std::string syntaxClause(const ObjectAnnotation* annotation, char letter) {
    if (annotation == nullptr)
        return syntaxOf(letter);
    const SyntaxRow& syntax = annotatedSyntax(annotation, letter);
    if (annotation->enumerationGiven && syntax.namedNumbers)
        return namedNumbers(*annotation);
    std::string text = syntax.name;
    if (annotation->range.given && syntax.base != SyntaxBase::String)
        text += " (" + intervals(annotation->range) + ")";
    else if (annotation->size.given && syntax.base == SyntaxBase::String)
        text += " (SIZE (" + intervals(annotation->size) + "))";
    return text;
}

// For a label-type default, text is written bare and a number becomes the label the enumeration
// gives it; a number no label matches is written as "true" when it is 1 and "false" otherwise.
std::string defaultClause(const ObjectAnnotation* annotation, char letter) {
    if (annotation == nullptr || annotation->defaultValue.kind == DefaultKind::None)
        return {};
    const AnnotatedDefault& value = annotation->defaultValue;
    const SyntaxRow& syntax = annotatedSyntax(annotation, letter);
    if (defaultIsLabel(*annotation, syntax)) {
        if (value.kind != DefaultKind::Number)
            return value.text;
        // A number that an enumeration names is written as its label.
        for (const NamedNumber& named : annotation->enumeration)
            if (named.number == value.number)
                return named.label;
        return value.number == 1 ? "true" : "false";
    }
    if (value.kind == DefaultKind::Number)
        return std::to_string(value.number);
    return "\"" + value.text + "\"";
}

// Named numbers take precedence over the row; a row with no module is a base type, named by its
// base.
const char* annotatedTypeName(const ObjectAnnotation* annotation, char letter) {
    const SyntaxRow& syntax = annotatedSyntax(annotation, letter);
    if (annotation != nullptr && annotation->enumerationGiven && syntax.namedNumbers)
        return "Enumeration";
    if (syntax.module == nullptr)
        return syntax.base == SyntaxBase::String ? "OctetString" : "Integer32";
    return syntax.name;
}

// The returned pointer refers to the annotation's own string and lives as long as the annotation.
const char* accessClause(const ObjectAnnotation* annotation, char letter) {
    if (annotation != nullptr && annotation->access.given)
        return annotation->access.text.c_str();
    return maxAccessOf(letter);
}

std::vector<ImportList> moduleImportLists(const DumpInput& input) {
    const DumpModule& module = *input.module;
    bool objects = false;
    bool identities = false;
    // Each syntax row is counted once; sorting the row pointers puts the rows in the order they
    // lie in the table.
    std::vector<const char*> smiTypes; // in the syntax table's order
    std::vector<const char*> conventions;
    std::vector<const SyntaxRow*> used;
    for (std::size_t index = 0; index < module.tree.entries.size(); ++index) {
        const PlacedEntry& item = itemAt(module, index);
        if (describedNode(input, item) != nullptr)
            identities = true;
        if (item.kind != PlacedKind::Object)
            continue;
        objects = true;
        const ObjectAnnotation* annotation = objectAnnotation(input, item);
        const SyntaxRow& syntax = annotatedSyntax(annotation, item.letter);
        // Named numbers make an Integer32 an INTEGER, which nothing imports.
        if (annotation != nullptr && annotation->enumerationGiven && syntax.namedNumbers)
            continue;
        if (std::find(used.begin(), used.end(), &syntax) == used.end())
            used.push_back(&syntax);
    }
    std::sort(used.begin(), used.end());
    for (const SyntaxRow* syntax : used) {
        // Rows with no module are base types, which are never imported; SNMPv2-TC rows go to their
        // own list and all others come from SNMPv2-SMI.
        if (syntax->module == nullptr)
            continue;
        (std::strcmp(syntax->module, "SNMPv2-TC") == 0 ? conventions : smiTypes)
            .push_back(syntax->name);
    }
    std::vector<ImportList> lists;
    // SNMPv2-SMI always comes first and always carries MODULE-IDENTITY and enterprises; the
    // conformance macros are imported only when there is at least one object, and SNMPv2-TC only
    // when a convention is used.
    ImportList smi{"SNMPv2-SMI", {"MODULE-IDENTITY"}};
    if (objects)
        smi.names.push_back("OBJECT-TYPE");
    if (identities)
        smi.names.push_back("OBJECT-IDENTITY");
    smi.names.insert(smi.names.end(), smiTypes.begin(), smiTypes.end());
    smi.names.push_back("enterprises");
    lists.push_back(smi);
    if (objects)
        lists.push_back(ImportList{"SNMPv2-CONF", {"MODULE-COMPLIANCE", "OBJECT-GROUP"}});
    if (!conventions.empty())
        lists.push_back(ImportList{"SNMPv2-TC", conventions});
    return lists;
}
