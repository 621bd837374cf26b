// The table of formats, and the calls that go to the chosen one.
#include "render.h"

#include "../mib/ascii_names.h"

#include <cstring>

// Each row gives a format's name, whether --max-findings limits it (only text), and its five
// writers in the order RenderFormat declares them.
const RenderFormat RenderFormats[] = {
    {"text", true, beginText, textFinding, textRemark, textFileEnd, endText},
    {"json", false, beginJson, jsonFinding, jsonRemark, jsonFileEnd, endJson},
    {"sarif", false, beginSarif, sarifFinding, sarifRemark, sarifFileEnd, endSarif},
};

// Counted from the array itself, so adding a row above changes it with no edit here.
const int RenderFormatCount = sizeof RenderFormats / sizeof RenderFormats[0];

// Names match ignoring ASCII case, so "JSON" finds the json row; an unknown name gives null.
const RenderFormat* findRenderFormat(const char* name) {
    for (const RenderFormat& format : RenderFormats)
        if (equalIgnoringAsciiCase(format.name, std::strlen(format.name), name, std::strlen(name)))
            return &format;
    return nullptr;
}

void startRenderer(Renderer& renderer, const RenderFormat& format, std::FILE* out, bool color) {
    // Resets the written count to zero and the context to null before begin runs, so a reused
    // renderer keeps nothing from before.
    renderer = Renderer{&format, out, color, 0};
    format.begin(renderer);
}

void renderFinding(Renderer& renderer, const Finding& finding) {
    renderer.format->finding(renderer, finding);
}

void renderRemark(Renderer& renderer, const Note& remark) {
    renderer.format->remark(renderer, remark);
}

void renderFileEnd(Renderer& renderer, const char* path, std::uint64_t notShown) {
    renderer.format->fileEnd(renderer, path, notShown);
}

void endRenderer(Renderer& renderer) {
    renderer.format->end(renderer);
}
