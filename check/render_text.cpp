// Findings as compilers write them: the line, then the source line and a caret under the column
// where the piece being read holds it; colours on a terminal, as clang's.
#include "render.h"

#include <cinttypes>

namespace {

const char* const Bold = "\033[1m";
const char* const Reset = "\033[0m";

const char* severityColour(Severity severity) {
    return severity == Severity::Error ? "\033[1;31m" : "\033[1;35m";
}

void put(const Renderer& renderer, const char* colour) {
    if (renderer.color)
        std::fputs(colour, renderer.out);
}

void putPlace(const Renderer& renderer, const char* path, SourcePlace place) {
    put(renderer, Bold);
    std::fprintf(renderer.out, "%s:%" PRIu64 ":%" PRIu64 ":", path, place.line, place.column);
    put(renderer, Reset);
}

// The source line as far as the piece holds it, byte for byte a column, then the caret. Bytes
// that are no printable ASCII are shown as '?' (tabs as tabs), so that the caret stays under its
// byte on any terminal.
void putSource(const Renderer& renderer, const Finding& finding) {
    const SourceLine& source = finding.source;
    if (!source.present)
        return;
    const std::uint64_t offset = finding.place.column - source.start.column;
    for (const char byte : source.text) {
        const unsigned char c = static_cast<unsigned char>(byte);
        std::fputc(c == '\t' || (c >= 0x20 && c < 0x7f) ? c : '?', renderer.out);
    }
    std::fputc('\n', renderer.out);
    for (std::uint64_t i = 0; i < offset; ++i)
        std::fputc(source.text[i] == '\t' ? '\t' : ' ', renderer.out);
    put(renderer, "\033[1;32m");
    std::fputc('^', renderer.out);
    put(renderer, Reset);
    std::fputc('\n', renderer.out);
}

} // namespace

void beginText(Renderer&) {}

void textFinding(Renderer& renderer, const Finding& finding) {
    putPlace(renderer, finding.path, finding.place);
    std::fputc(' ', renderer.out);
    put(renderer, severityColour(finding.severity));
    std::fputs(finding.severity == Severity::Error ? "error:" : "warning:", renderer.out);
    put(renderer, Reset);
    std::fputc(' ', renderer.out);
    put(renderer, Bold);
    std::fprintf(renderer.out, "%s [%s]", finding.message.c_str(), checkInfo(finding.check).name);
    put(renderer, Reset);
    std::fputc('\n', renderer.out);
    putSource(renderer, finding);
    for (const Note& note : finding.notes)
        textRemark(renderer, note);
}

void textRemark(Renderer& renderer, const Note& note) {
    putPlace(renderer, note.path, note.place);
    std::fputc(' ', renderer.out);
    put(renderer, "\033[1;36m");
    std::fputs("note:", renderer.out);
    put(renderer, Reset);
    std::fprintf(renderer.out, " %s\n", note.message.c_str());
}

void textFileEnd(Renderer& renderer, const char* path, std::uint64_t notShown) {
    if (notShown == 0)
        return;
    put(renderer, Bold);
    std::fprintf(renderer.out, "%s:", path);
    put(renderer, Reset);
    std::fputc(' ', renderer.out);
    put(renderer, "\033[1;36m");
    std::fputs("note:", renderer.out);
    put(renderer, Reset);
    std::fprintf(renderer.out,
                 " %" PRIu64 " more finding%s not shown (--max-findings=0 shows them all)\n",
                 notShown, notShown == 1 ? "" : "s");
}

void endText(Renderer&) {}
