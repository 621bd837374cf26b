// Findings as one JSON array for the whole run: an object a finding, its notes inside it.
//   [{"file": ..., "line": 5, "column": 1, "severity": "error", "check": "...",
//     "message": "...", "notes": [{"file": ..., "line": ..., "column": ..., "message": ...}]}]
#include "json_text.h"
#include "render.h"

#include <cinttypes>

namespace {

void putPlace(std::FILE* out, const char* path, SourcePlace place) {
    std::fputs("\"file\": ", out);
    putJsonString(out, path);
    std::fprintf(out, ", \"line\": %" PRIu64 ", \"column\": %" PRIu64, place.line, place.column);
}

// The finding written last waits for its notes; the next one, or the end, closes it.
void closeFinding(Renderer& renderer) {
    if (!renderer.findingOpen)
        return;
    std::fputs(renderer.notesWritten ? "\n  ]}" : "]}", renderer.out);
    renderer.findingOpen = false;
}

} // namespace

void beginJson(Renderer& renderer) {
    std::fputs("[", renderer.out);
}

void jsonFinding(Renderer& renderer, const Finding& finding) {
    closeFinding(renderer);
    std::FILE* out = renderer.out;
    std::fputs(renderer.written++ == 0 ? "\n  {" : ",\n  {", out);
    putPlace(out, finding.path, finding.place);
    std::fprintf(out, ", \"severity\": \"%s\", \"check\": ",
                 finding.severity == Severity::Error ? "error" : "warning");
    putJsonString(out, checkInfo(finding.check).name);
    std::fputs(", \"message\": ", out);
    putJsonString(out, finding.message.c_str());
    std::fputs(", \"notes\": [", out);
    renderer.findingOpen = true;
    renderer.notesWritten = false;
}

// A remark after no finding fails nothing and belongs to none: the array holds findings only.
void jsonNote(Renderer& renderer, const Note& note) {
    if (note.standalone)
        closeFinding(renderer);
    if (!renderer.findingOpen)
        return;
    std::FILE* out = renderer.out;
    std::fputs(renderer.notesWritten ? ",\n    {" : "\n    {", out);
    putPlace(out, note.path, note.place);
    std::fputs(", \"message\": ", out);
    putJsonString(out, note.message.c_str());
    std::fputc('}', out);
    renderer.notesWritten = true;
}

void jsonFileEnd(Renderer& renderer, const char*, std::uint64_t) {
    closeFinding(renderer);
}

void endJson(Renderer& renderer) {
    closeFinding(renderer);
    std::fputs(renderer.written > 0 ? "\n]\n" : "]\n", renderer.out);
}
