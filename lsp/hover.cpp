/*
 * Builds the Markdown hover for a record. hoverAt maps the protocol position to a byte, travix's
 * line and the placed entry under it. hoverText writes that entry's kind, OID, travix's name and
 * SYNTAX, the strict module's descriptor and SYNTAX, and any annotation's description and clauses.
 * The reply's range covers the record's whole line.
 */
#include "hover.h"

#include "../dump/descriptors.h"
#include "../dump/module_texts.h"
#include "../mib/mib_text.h"
#include "annotations.h"
#include "record_lookup.h"

namespace {

// Any kind other than Header or Node is called an object.
const char* kindWord(const PlacedEntry& entry) {
    switch (entry.kind) {
    case PlacedKind::Header:
        return "header node";
    case PlacedKind::Node:
        return "node";
    default:
        return "object";
    }
}

// Markdown's inline code, with a fence long enough for the backquotes inside.
std::string code(const std::string& text) {
    // The fence grows until no run of it appears inside: for "a`b" it is "``", giving "``a`b``".
    std::string fence = "`";
    while (text.find(fence) != std::string::npos)
        fence += '`';
    // A backquote at either end is padded with a space so that Markdown does not read it as part
    // of the fence.
    const char* pad = !text.empty() && (text.front() == '`' || text.back() == '`') ? " " : "";
    return fence + pad + text + pad + fence;
}

std::string descriptorOf(const PlacedEntry& entry) {
    char descriptor[DescriptorBufferSize];
    // The descriptor is made from the entry's name alone, with an empty second part.
    const std::size_t length = makeDescriptor(entry.name, entry.nameLength, "", 0, descriptor);
    return std::string(descriptor, length);
}

std::string hoverText(const DocumentView& view, std::uint32_t index) {
    const PlacedTree& tree = view.analysis.tree;
    const PlacedEntry& entry = tree.entries[index];
    std::string text = "**" + std::string(kindWord(entry)) + "** " +
                       code(std::string(entryName(entry))) + "\n\nOID " +
                       code(placedOid(tree, index)) + "\n\n";
    // Only objects get a SYNTAX; for nodes and header nodes both SYNTAX clauses are left out.
    const char* travixSyntax =
        entry.kind == PlacedKind::Object ? syntaxForTypeLetter(entry.letter) : nullptr;
    text += "travix: " + code(travixName(tree, entry));
    if (travixSyntax != nullptr)
        text += ", SYNTAX " + code(travixSyntax);
    if (entryAfterStop(tree, index) || tree.build == NoPlacedEntry)
        text += " (not in travix's MIB: travix stops before this record)";
    text += "\n\nstrict module: " + code(descriptorOf(entry));
    if (travixSyntax != nullptr)
        text += ", SYNTAX " + code(syntaxOf(entry.letter));
    RecordAnnotation annotation;
    if (findAnnotation(view.analysis, index, annotation)) {
        if (!annotation.description.empty())
            text += "\n\n" + annotation.description;
        std::string clauses;
        // A clause is written only when its value is not empty, joined by commas; with none, no
        // annotations line is added.
        const auto clause = [&clauses](const char* name, const std::string& value) {
            if (!value.empty())
                clauses += (clauses.empty() ? "" : ", ") + std::string(name) + " " + code(value);
        };
        clause("SYNTAX", annotation.syntax);
        clause("UNITS", annotation.units);
        clause("MAX-ACCESS", annotation.access);
        if (!clauses.empty())
            text += "\n\nannotations: " + clauses;
    }
    return text;
}

} // namespace

Json hoverAt(const DocumentView& view, TextPosition position) {
    const std::size_t byte = offsetOf(view, position);
    const std::uint64_t line = travixLineAt(view, byte);
    const std::uint32_t index = entryAt(view, line, byte);
    if (index == NoPlacedEntry)
        return Json();
    // The range runs from the line's first byte to its end without the line end, so the whole
    // record line is highlighted.
    const std::size_t lineStart = offsetOfPlace(view, SourcePlace{line, 1});
    const std::size_t lineEnd = lineStart + travixLineText(view, line).size();
    return Json{{"contents", {{"kind", "markdown"}, {"value", hoverText(view, index)}}},
                {"range", byteRange(view, lineStart, lineEnd)}};
}
