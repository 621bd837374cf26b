// Findings as one SARIF 2.1.0 log for the whole run, as code-scanning services read it: the
// table of checks as the driver's rules, a result a finding, its notes as related locations.
#include "json_text.h"
#include "render.h"

#include <cinttypes>

#ifndef TRAVIX_VERSION
#define TRAVIX_VERSION "unknown"
#endif

namespace {

const char* level(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

void putLocation(std::FILE* out, const char* path, SourcePlace place) {
    std::fputs("\"physicalLocation\": {\"artifactLocation\": {\"uri\": ", out);
    putJsonUri(out, path);
    std::fprintf(out, "}, \"region\": {\"startLine\": %" PRIu64 ", \"startColumn\": %" PRIu64 "}}",
                 place.line, place.column);
}

void closeResult(Renderer& renderer) {
    if (!renderer.findingOpen)
        return;
    std::fputs(renderer.notesWritten ? "\n          ]\n        }" : "]\n        }", renderer.out);
    renderer.findingOpen = false;
}

} // namespace

void beginSarif(Renderer& renderer) {
    std::FILE* out = renderer.out;
    std::fputs("{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
               "  \"version\": \"2.1.0\",\n  \"runs\": [\n    {\n      \"tool\": {\n"
               "        \"driver\": {\n          \"name\": \"travix-check\",\n"
               "          \"version\": \"" TRAVIX_VERSION "\",\n          \"rules\": [",
               out);
    for (std::size_t i = 0; i < TravixCheckCount; ++i) {
        std::fputs(i == 0 ? "\n            {\"id\": " : ",\n            {\"id\": ", out);
        putJsonString(out, Checks[i].name);
        std::fputs(", \"shortDescription\": {\"text\": ", out);
        putJsonString(out, Checks[i].summary);
        std::fprintf(out, "}, \"defaultConfiguration\": {\"level\": \"%s\"}}",
                     level(Checks[i].severity));
    }
    std::fputs("\n          ]\n        }\n      },\n      \"results\": [", out);
}

void sarifFinding(Renderer& renderer, const Finding& finding) {
    closeResult(renderer);
    std::FILE* out = renderer.out;
    std::fputs(renderer.written++ == 0 ? "\n        {" : ",\n        {", out);
    std::fputs("\n          \"ruleId\": ", out);
    putJsonString(out, checkInfo(finding.check).name);
    std::fprintf(out, ",\n          \"ruleIndex\": %u,\n          \"level\": \"%s\",",
                 static_cast<unsigned>(finding.check), level(finding.severity));
    std::fputs("\n          \"message\": {\"text\": ", out);
    putJsonString(out, finding.message.c_str());
    std::fputs("},\n          \"locations\": [{", out);
    putLocation(out, finding.path, finding.place);
    std::fputs("}],\n          \"relatedLocations\": [", out);
    renderer.findingOpen = true;
    renderer.notesWritten = false;
}

// A remark after no finding fails nothing and belongs to none: the log holds findings only.
void sarifNote(Renderer& renderer, const Note& note) {
    if (note.standalone)
        closeResult(renderer);
    if (!renderer.findingOpen)
        return;
    std::FILE* out = renderer.out;
    std::fputs(renderer.notesWritten ? ",\n            {" : "\n            {", out);
    std::fputs("\"message\": {\"text\": ", out);
    putJsonString(out, note.message.c_str());
    std::fputs("}, ", out);
    putLocation(out, note.path, note.place);
    std::fputc('}', out);
    renderer.notesWritten = true;
}

void sarifFileEnd(Renderer& renderer, const char*, std::uint64_t) {
    closeResult(renderer);
}

void endSarif(Renderer& renderer) {
    closeResult(renderer);
    std::fputs(renderer.written > 0 ? "\n      ]\n    }\n  ]\n}\n" : "]\n    }\n  ]\n}\n",
               renderer.out);
}
