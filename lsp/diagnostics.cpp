#include "diagnostics.h"

#include "document_uri.h"

namespace {

// The protocol's DiagnosticSeverity.
constexpr int ErrorSeverity = 1;
constexpr int WarningSeverity = 2;
constexpr int InformationSeverity = 3;

// From the place to the end of the word there, which is what an editor underlines.
Json wordRange(const DocumentView& view, SourcePlace place) {
    const std::string& text = view.document.text;
    const std::size_t start = offsetOfPlace(view, place);
    std::size_t end = start;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' &&
           text[end] != '\n')
        ++end;
    return byteRange(view, start, end);
}

Json related(const DocumentView& view, const Note& note) {
    // A note about another file (a released one) names it; the rest are in this document.
    const bool here = note.path == nullptr || view.document.path == note.path;
    Json location{{"uri", view.document.uri}, {"range", wordRange(view, note.place)}};
    if (!here) {
        const TextPosition start{note.place.line > 0 ? note.place.line - 1 : 0, 0};
        location =
            Json{{"uri", uriOfPath(note.path)},
                 {"range", Json{{"start", positionJson(start)}, {"end", positionJson(start)}}}};
    }
    return Json{{"location", location}, {"message", note.message}};
}

// What a finding's diagnostic says wherever it stands: the same from edit to edit.
Json wordsOf(const Finding& finding, const std::string& checksPage) {
    const char* check = checkInfo(finding.check).name;
    return Json{{"severity", finding.severity == Severity::Error ? ErrorSeverity : WarningSeverity},
                {"code", check},
                {"codeDescription", {{"href", checksPage + "#" + check}}},
                {"source", "travix-check"},
                {"message", finding.message}};
}

// Where it stands and the places its notes point at, which move as lines come and go.
Json placesOf(const DocumentView& view, const Finding& finding) {
    Json places{{"range", wordRange(view, finding.place)}};
    if (!finding.notes.empty()) {
        Json information = Json::array();
        for (const Note& note : finding.notes)
            information.push_back(related(view, note));
        places["relatedInformation"] = std::move(information);
    }
    return places;
}

Json remarkDiagnostic(const DocumentView& view, const Note& remark) {
    return Json{{"range", wordRange(view, remark.place)},
                {"severity", InformationSeverity},
                {"source", "travix-check"},
                {"message", remark.message}};
}

} // namespace

Json findingDiagnostic(const DocumentView& view, const Finding& finding,
                       const std::string& checksPage) {
    Json diagnostic = placesOf(view, finding);
    diagnostic.update(wordsOf(finding, checksPage));
    return diagnostic;
}

Json documentDiagnostics(const DocumentView& view, const std::string& checksPage) {
    Json list = Json::array();
    for (const Finding& finding : view.analysis.findings)
        list.push_back(findingDiagnostic(view, finding, checksPage));
    // A remark fails nothing (travix-check's JSON leaves it out): shown, as information.
    for (const Note& remark : view.analysis.remarks)
        list.push_back(remarkDiagnostic(view, remark));
    return list;
}

std::string publishedDiagnostics(const DocumentView& view, const std::string& checksPage,
                                 const Json& version, DiagnosticWords& words) {
    // A large file's findings are mostly the same from one edit to the next: each one's words are
    // written once and kept, its places written anew. Only the words of this edit's findings are
    // kept for the next, so that the cache stays the size of one edit's findings.
    DiagnosticWords kept;
    std::string list;
    for (const Finding& finding : view.analysis.findings) {
        std::string key = finding.message;
        key += '\0';
        key += checkInfo(finding.check).name;
        key += finding.severity == Severity::Error ? 'e' : 'w';
        auto known = words.find(key);
        std::string text;
        if (known != words.end()) {
            text = std::move(known->second);
            words.erase(known);
        } else {
            // The words' members without their opening brace, to follow the places' members.
            text = messageText(wordsOf(finding, checksPage)).substr(1);
        }
        std::string places = messageText(placesOf(view, finding));
        places.back() = ',';
        list += list.empty() ? "" : ",";
        list += places;
        list += text;
        kept.emplace(std::move(key), std::move(text));
    }
    for (const Note& remark : view.analysis.remarks) {
        list += list.empty() ? "" : ",";
        list += messageText(remarkDiagnostic(view, remark));
    }
    words = std::move(kept);
    // The frame is written by the library with an empty list, and the list put in its place:
    // params' members are written in order of their names, so its "diagnostics" comes first of
    // all, and no string before it can hold the quote that ends its name unescaped.
    Json params{{"uri", view.document.uri}, {"diagnostics", Json::array()}};
    if (!version.is_null())
        params["version"] = version;
    std::string message = messageText(Json{{"jsonrpc", "2.0"},
                                           {"method", "textDocument/publishDiagnostics"},
                                           {"params", std::move(params)}});
    const std::string empty = "\"diagnostics\":[]";
    const std::size_t at = message.find(empty);
    message.insert(at + empty.size() - 1, list);
    return message;
}
