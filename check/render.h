// Renderers of findings: plain lines with the source and a caret, JSON, or SARIF, one table row
// each, picked by --format. One renderer spans every file of a run: JSON and SARIF are one
// document for all of them.
#pragma once

#include "findings.h"

#include <cstdint>
#include <cstdio>

struct RenderFormat;

struct Renderer {
    const RenderFormat* format;
    std::FILE* out;
    bool color;              // text: ANSI colours
    std::uint64_t written;   // JSON, SARIF: findings written so far
    void* context = nullptr; // a format's own state, for one kept beside its program (the page's)
};

struct RenderFormat {
    const char* name;
    bool limited; // whether --max-findings applies: text is read by people, the others by tools
    void (*begin)(Renderer& renderer);
    void (*finding)(Renderer& renderer, const Finding& finding); // notes and all
    void (*remark)(Renderer& renderer, const Note& remark);      // a note after no finding
    void (*fileEnd)(Renderer& renderer, const char* path, std::uint64_t notShown);
    void (*end)(Renderer& renderer);
};

extern const RenderFormat RenderFormats[];
extern const int RenderFormatCount;

// The format of that name; null when there is none.
const RenderFormat* findRenderFormat(const char* name);

void startRenderer(Renderer& renderer, const RenderFormat& format, std::FILE* out, bool color);
void renderFinding(Renderer& renderer, const Finding& finding);
void renderRemark(Renderer& renderer, const Note& remark);
void renderFileEnd(Renderer& renderer, const char* path, std::uint64_t notShown);
void endRenderer(Renderer& renderer);

inline bool rendererLimits(const Renderer& renderer) {
    return renderer.format->limited;
}

// The formats' own writers (render_text.cpp, render_json.cpp, render_sarif.cpp).
void beginText(Renderer& renderer);
void textFinding(Renderer& renderer, const Finding& finding);
void textRemark(Renderer& renderer, const Note& remark);
void textFileEnd(Renderer& renderer, const char* path, std::uint64_t notShown);
void endText(Renderer& renderer);
void beginJson(Renderer& renderer);
void jsonFinding(Renderer& renderer, const Finding& finding);
void jsonRemark(Renderer& renderer, const Note& remark);
void jsonFileEnd(Renderer& renderer, const char* path, std::uint64_t notShown);
void endJson(Renderer& renderer);
void beginSarif(Renderer& renderer);
void sarifFinding(Renderer& renderer, const Finding& finding);
void sarifRemark(Renderer& renderer, const Note& remark);
void sarifFileEnd(Renderer& renderer, const char* path, std::uint64_t notShown);
void endSarif(Renderer& renderer);
