/*
 * Resolves go-to-definition in a definition file. definitionAt first looks for a duplicate-name or
 * header-shadowing finding on the cursor's line and jumps to that finding's first note in this
 * document. Otherwise it takes the placed entry on the line and the path up to the end of the
 * component under the cursor. It then climbs the entry's parents to the first whose name equals
 * that prefix. On the record that placed the node, the annotations file's entry is returned when
 * one exists.
 */
#include "definition.h"

#include "annotations.h"
#include "record_lookup.h"

namespace {

// These two checks are the ones whose notes are taken to point at an earlier definition.
bool pointsBack(const Finding& finding) {
    return finding.check == CheckId::DuplicateName || finding.check == CheckId::ShadowsHeader;
}

Json locationOf(const DocumentView& view, std::size_t from, std::size_t to) {
    return Json{{"uri", view.document.uri}, {"range", byteRange(view, from, to)}};
}

// A repeated name's finding on `line` points at the first definition in one of its notes.
bool firstDefinition(const DocumentView& view, std::uint64_t line, Json& location) {
    for (const Finding& finding : view.analysis.findings) {
        if (finding.place.line != line || !pointsBack(finding))
            continue;
        for (const Note& note : finding.notes) {
            // Notes that name another file are skipped; the first note in this document wins, and
            // its range runs to the next blank, line end or '='.
            if (note.path != nullptr && view.document.path != note.path)
                continue;
            const std::size_t start = offsetOfPlace(view, note.place);
            std::size_t end = start;
            const std::string& text = view.document.text;
            while (end < text.size() && text[end] != ' ' && text[end] != '\t' &&
                   text[end] != '\r' && text[end] != '\n' && text[end] != '=')
                ++end;
            location = locationOf(view, start, end);
            return true;
        }
    }
    return false;
}

} // namespace

Json definitionAt(const DocumentView& view, TextPosition position) {
    const std::size_t byte = offsetOf(view, position);
    const std::uint64_t line = travixLineAt(view, byte);
    Json location;
    if (firstDefinition(view, line, location))
        return location;
    const PlacedTree& tree = view.analysis.tree;
    const std::uint32_t index = entryAt(view, line, byte);
    // Lines with no entry, and header entries, have no definition.
    if (index == NoPlacedEntry || tree.entries[index].kind == PlacedKind::Header)
        return Json();
    // The path up to the end of the component under the cursor names a node (or the object):
    // it is the first of the record's ancestors with that name.
    const std::string_view text = travixLineText(view, line);
    const std::size_t lineStart = offsetOfPlace(view, SourcePlace{line, 1});
    const std::size_t column = tree.entries[index].column;
    const std::size_t pathStart = column > 0 ? column - 1 : 0;
    // The component's end starts at the cursor's byte on the line and runs to the next '.', blank
    // or '=': in "a.bc.d" with the cursor on 'b', the prefix is "a.bc".
    std::size_t componentEnd = byte - lineStart;
    while (componentEnd < text.size() && text[componentEnd] != '.' && text[componentEnd] != ' ' &&
           text[componentEnd] != '\t' && text[componentEnd] != '=')
        ++componentEnd;
    // A cursor before the path's start gives nothing.
    if (componentEnd <= pathStart)
        return Json();
    std::size_t leadingDots = pathStart;
    while (leadingDots < componentEnd && text[leadingDots] == '.')
        ++leadingDots;
    const std::string_view prefix = text.substr(leadingDots, componentEnd - leadingDots);
    // Follows parent links until NoPlacedEntry or the header. An object entry also matches once
    // its leading dots are dropped from its name.
    for (std::uint32_t at = index; at != NoPlacedEntry; at = tree.entries[at].parent) {
        const PlacedEntry& entry = tree.entries[at];
        if (entry.kind == PlacedKind::Header)
            break;
        if (entryName(entry) != prefix &&
            !(entry.kind == PlacedKind::Object &&
              entryName(entry).substr(leadingDotsOf(entry)) == prefix))
            continue;
        // On the record that placed it, the definition is the entry in the annotations file.
        Json annotation;
        if (entry.line == line && annotationLocation(view.analysis, at, view.encoding, annotation))
            return annotation;
        // Otherwise the range covers the prefix's length, counted after the leading dots on the
        // entry's own line.
        const std::size_t start = offsetOfPlace(view, entryPlace(entry));
        std::size_t nameStart = start;
        while (nameStart < view.document.text.size() && view.document.text[nameStart] == '.')
            ++nameStart;
        return locationOf(view, nameStart, nameStart + prefix.size());
    }
    return Json();
}
