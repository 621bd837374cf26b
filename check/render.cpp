// The table of formats, and the calls that go to the chosen one.
#include "render.h"

#include <cstring>

const RenderFormat RenderFormats[] = {
    {"text", true, beginText, textFinding, textNote, textFileEnd, endText},
    {"json", false, beginJson, jsonFinding, jsonNote, jsonFileEnd, endJson},
    {"sarif", false, beginSarif, sarifFinding, sarifNote, sarifFileEnd, endSarif},
};

const int RenderFormatCount = sizeof RenderFormats / sizeof RenderFormats[0];

const RenderFormat* findRenderFormat(const char* name) {
    for (const RenderFormat& format : RenderFormats)
        if (std::strcmp(format.name, name) == 0)
            return &format;
    return nullptr;
}

void startRenderer(Renderer& renderer, const RenderFormat& format, std::FILE* out, bool color) {
    renderer = Renderer{&format, out, color, false, false, 0};
    format.begin(renderer);
}

void renderFinding(Renderer& renderer, const Finding& finding) {
    renderer.format->finding(renderer, finding);
    for (const Note& note : finding.notes)
        renderer.format->note(renderer, note);
}

void renderNote(Renderer& renderer, const Note& note) {
    renderer.format->note(renderer, note);
}

void renderFileEnd(Renderer& renderer, const char* path, std::uint64_t notShown) {
    renderer.format->fileEnd(renderer, path, notShown);
}

void endRenderer(Renderer& renderer) {
    renderer.format->end(renderer);
}
