// Findings as one JSON array for the whole run: an object a finding, on a line of its own, its
// notes inside it.
//   [{"file": ..., "line": 5, "column": 1, "severity": "error", "check": "...",
//     "message": "...", "notes": [{"file": ..., "line": ..., "column": ..., "message": ...}]}]
#include "json_text.h"
#include "render.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

Json placed(const char* path, SourcePlace place, const std::string& message) {
    return Json{{"file", jsonSafeText(path)},
                {"line", place.line},
                {"column", place.column},
                {"message", message}};
}

} // namespace

void beginJson(Renderer& renderer) {
    std::fputs("[", renderer.out);
}

void jsonFinding(Renderer& renderer, const Finding& finding) {
    Json notes = Json::array();
    for (const Note& note : finding.notes)
        notes.push_back(placed(note.path, note.place, note.message));
    const Json object{{"file", jsonSafeText(finding.path)},
                      {"line", finding.place.line},
                      {"column", finding.place.column},
                      {"severity", finding.severity == Severity::Error ? "error" : "warning"},
                      {"check", checkInfo(finding.check).name},
                      {"message", jsonSafeText(finding.message.c_str())},
                      {"notes", notes}};
    std::fputs(renderer.written++ == 0 ? "\n  " : ",\n  ", renderer.out);
    std::fputs(object.dump().c_str(), renderer.out);
}

// A remark after no finding fails nothing and belongs to none: the array holds findings only.
void jsonRemark(Renderer&, const Note&) {}

void jsonFileEnd(Renderer&, const char*, std::uint64_t) {}

void endJson(Renderer& renderer) {
    std::fputs(renderer.written > 0 ? "\n]\n" : "]\n", renderer.out);
}
