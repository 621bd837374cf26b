/*
 * Connects a definition file with its annotations file, which has the same path with a .toml
 * extension. The code derives that URI and takes the file's text from the open documents, falling
 * back to the disk. It turns a character column into a byte column and maps both ways between a
 * placed entry and its table in the annotations file. findAnnotation and annotationLocation start
 * from the annotations parsed with the definitions. recordOfTable goes back from a table header
 * line to the first entry of the same kind and name.
 */
#include "annotations.h"

#include "../check/annotation_findings.h"
#include "document_uri.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view Extension = ".toml";

// The last five bytes are compared with the lowercase extension ignoring case, so "ROUTER.TOML"
// matches.
bool endsWithExtension(std::string_view name) {
    if (name.size() < Extension.size())
        return false;
    const std::string_view end = name.substr(name.size() - Extension.size());
    for (std::size_t at = 0; at < end.size(); ++at)
        if (std::tolower(static_cast<unsigned char>(end[at])) != Extension[at])
            return false;
    return true;
}

// Objects are looked up among the object tables; every other kind of entry is looked up among the
// node tables.
const ObjectAnnotation* annotationOf(const Annotations& annotations, const PlacedEntry& entry) {
    return entry.kind == PlacedKind::Object ? findObjectAnnotation(annotations, entryName(entry))
                                            : findNodeAnnotation(annotations, entryName(entry));
}

// The bytes from `start` to the end of the word there: a key, or a record's path.
std::size_t wordEnd(const std::string& text, std::size_t start) {
    // The word stops at white space, '=' or ']'.
    std::size_t end = start;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' &&
           text[end] != '\n' && text[end] != '=' && text[end] != ']')
        ++end;
    return end;
}

// The open definition file whose annotations file is `annotations`, or null.
Document* annotatedDocument(DocumentStore& store, const Document& annotations) {
    // Annotations documents are skipped. The first definition file, in store order, whose derived
    // annotations path equals this document's path is returned.
    for (auto& [uri, document] : store) {
        if (document.annotationsFile)
            continue;
        const std::string own = annotationsUriOf(uri);
        if (!own.empty() && pathOfUri(own) == annotations.path)
            return &document;
    }
    return nullptr;
}

} // namespace

bool isAnnotationsUri(const std::string& uri) {
    return endsWithExtension(uri);
}

std::string annotationsUriOf(const std::string& uri) {
    const std::size_t slash = uri.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (nameStart >= uri.size() || isAnnotationsUri(uri))
        return std::string();
    const std::size_t dot = uri.rfind('.');
    const std::size_t nameEnd = dot != std::string::npos && dot > nameStart ? dot : uri.size();
    return uri.substr(0, nameEnd) + std::string(Extension);
}

bool findAnnotationsSource(const Document& definitions, const DocumentStore& store,
                           AnnotationsSource& source) {
    source.uri = annotationsUriOf(definitions.uri);
    if (source.uri.empty())
        return false;
    const std::string path = pathOfUri(source.uri);
    // An open copy, matched by path, takes precedence over the disk, and the open document's own
    // URI and version are reported.
    for (const auto& [uri, document] : store) {
        if (document.annotationsFile && document.path == path) {
            source.uri = uri;
            source.text = document.text;
            source.version = document.version;
            source.open = true;
            return true;
        }
    }
    // Only a file: URI names a file on the disk.
    if (path == source.uri)
        return false;
    return readAnnotationsFile(path.c_str(), source.text);
}

SourcePlace bytePlace(const std::string& text, const std::vector<std::size_t>& travixLines,
                      SourcePlace place) {
    // A line of 0, a line past the table, or a column of 1 or less is returned unchanged.
    // travixLines holds the byte offset where each line starts, so line n is at index n-1.
    if (place.line == 0 || place.line > travixLines.size() || place.column <= 1)
        return place;
    std::size_t at = travixLines[static_cast<std::size_t>(place.line - 1)];
    const std::size_t lineStart = at;
    // A character starts at each byte that does not continue a UTF-8 sequence.
    for (std::uint64_t characters = 1;
         characters < place.column && at < text.size() && text[at] != '\n';) {
        ++at;
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            ++characters;
    }
    return SourcePlace{place.line, at - lineStart + 1};
}

bool findAnnotation(const DocumentAnalysis& analysis, std::uint32_t entry,
                    RecordAnnotation& annotation) {
    if (analysis.annotations == nullptr || entry >= analysis.tree.entries.size())
        return false;
    const ObjectAnnotation* found =
        annotationOf(analysis.annotations->annotations, analysis.tree.entries[entry]);
    if (found == nullptr)
        return false;
    // Only the text of each field is copied; its place in the annotations file is left out.
    annotation.description = found->description.text;
    annotation.units = found->units.text;
    annotation.syntax = found->syntax.text;
    annotation.access = found->access.text;
    return true;
}

bool annotationLocation(const DocumentAnalysis& analysis, std::uint32_t entry,
                        PositionEncoding encoding, Json& location) {
    if (analysis.annotations == nullptr || entry >= analysis.tree.entries.size())
        return false;
    AnnotationsView& annotations = *analysis.annotations;
    const ObjectAnnotation* found =
        annotationOf(annotations.annotations, analysis.tree.entries[entry]);
    if (found == nullptr)
        return false;
    // The place is converted to bytes before the offset is taken. The range then runs from there
    // to the end of the key or path found there.
    const DocumentView view{annotations.file, annotations.analysis, encoding};
    const SourcePlace place =
        bytePlace(annotations.file.text, annotations.analysis.travixLines, found->place);
    const std::size_t start = offsetOfPlace(view, place);
    location = Json{{"uri", annotations.file.uri},
                    {"range", byteRange(view, start, wordEnd(annotations.file.text, start))}};
    return true;
}

Json recordOfTable(DocumentStore& store, Document& annotations, TextPosition position,
                   PositionEncoding encoding) {
    Document* definitions = annotatedDocument(store, annotations);
    if (definitions == nullptr)
        return Json();
    const DocumentAnalysis& analysis = analysisOf(*definitions, store);
    if (analysis.annotations == nullptr)
        return Json();
    const DocumentView tableView{annotations, analysisOf(annotations, store), encoding};
    // The cursor line is matched against each table's header line. Object tables are searched
    // before node tables.
    const std::uint64_t line = travixLineAt(tableView, offsetOf(tableView, position));
    // The model read with the definitions is of the same text: the client's, open here.
    const Annotations& model = analysis.annotations->annotations;
    const auto tableOn = [line](const auto& tables, std::string_view& path) {
        for (const auto& [name, table] : tables)
            if (table.place.line == line) {
                path = name;
                return true;
            }
        return false;
    };
    std::string_view path;
    const bool object = tableOn(model.objects, path);
    if (!object && !tableOn(model.nodes, path))
        return Json();
    const DocumentView view{*definitions, analysis, encoding};
    for (const PlacedEntry& entry : analysis.tree.entries) {
        if ((entry.kind == PlacedKind::Object) != object || entryName(entry) != path)
            continue;
        // Leading dots of the record path are skipped. For a node, the range is cut to the node's
        // path length, so node "if" inside the record "if.rx" covers 2 bytes.
        std::size_t start = offsetOfPlace(view, entryPlace(entry));
        while (start < definitions->text.size() && definitions->text[start] == '.')
            ++start;
        // A node's path is the start of its record's path.
        std::size_t end = wordEnd(definitions->text, start);
        if (!object)
            end = std::min(end, start + path.size());
        return Json{{"uri", definitions->uri}, {"range", byteRange(view, start, end)}};
    }
    return Json();
}
