#include "diagnostics.h"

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
            Json{{"uri", std::string("file://") + note.path},
                 {"range", Json{{"start", positionJson(start)}, {"end", positionJson(start)}}}};
    }
    return Json{{"location", location}, {"message", note.message}};
}

} // namespace

Json findingDiagnostic(const DocumentView& view, const Finding& finding,
                       const std::string& checksPage) {
    const char* check = checkInfo(finding.check).name;
    Json information = Json::array();
    for (const Note& note : finding.notes)
        information.push_back(related(view, note));
    Json result{{"range", wordRange(view, finding.place)},
                {"severity", finding.severity == Severity::Error ? ErrorSeverity : WarningSeverity},
                {"code", check},
                {"codeDescription", {{"href", checksPage + "#" + check}}},
                {"source", "travix-check"},
                {"message", finding.message}};
    if (!information.empty())
        result["relatedInformation"] = information;
    return result;
}

Json documentDiagnostics(const DocumentView& view, const std::string& checksPage) {
    Json list = Json::array();
    for (const Finding& finding : view.analysis.findings)
        list.push_back(findingDiagnostic(view, finding, checksPage));
    // A remark fails nothing (travix-check's JSON leaves it out): shown, as information.
    for (const Note& remark : view.analysis.remarks)
        list.push_back(Json{{"range", wordRange(view, remark.place)},
                            {"severity", InformationSeverity},
                            {"source", "travix-check"},
                            {"message", remark.message}});
    return list;
}
