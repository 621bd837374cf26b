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
    bool color;            // text: ANSI colours
    bool findingOpen;      // JSON, SARIF: a finding is written but for its notes and its end
    bool notesWritten;     // JSON, SARIF: the open finding has a note
    std::uint64_t written; // JSON, SARIF: findings written so far
};

struct RenderFormat {
    const char* name;
    bool limited; // whether --max-findings applies: text is read by people, the others by tools
    void (*begin)(Renderer& renderer);
    void (*finding)(Renderer& renderer, const Finding& finding);
    void (*note)(Renderer& renderer, const Note& note);
    void (*fileEnd)(Renderer& renderer, const char* path, std::uint64_t notShown);
    void (*end)(Renderer& renderer);
};

extern const RenderFormat RenderFormats[];
extern const int RenderFormatCount;

// The format of that name; null when there is none.
const RenderFormat* findRenderFormat(const char* name);

void startRenderer(Renderer& renderer, const RenderFormat& format, std::FILE* out, bool color);
void renderFinding(Renderer& renderer, const Finding& finding);
void renderNote(Renderer& renderer, const Note& note);
void renderFileEnd(Renderer& renderer, const char* path, std::uint64_t notShown);
void endRenderer(Renderer& renderer);

inline bool rendererLimits(const Renderer& renderer) {
    return renderer.format->limited;
}

// The formats' own writers (render_text.cpp, render_json.cpp, render_sarif.cpp).
void beginText(Renderer& renderer);
void textFinding(Renderer& renderer, const Finding& finding);
void textNote(Renderer& renderer, const Note& note);
void textFileEnd(Renderer& renderer, const char* path, std::uint64_t notShown);
void endText(Renderer& renderer);
void beginJson(Renderer& renderer);
void jsonFinding(Renderer& renderer, const Finding& finding);
void jsonNote(Renderer& renderer, const Note& note);
void jsonFileEnd(Renderer& renderer, const char* path, std::uint64_t notShown);
void endJson(Renderer& renderer);
void beginSarif(Renderer& renderer);
void sarifFinding(Renderer& renderer, const Finding& finding);
void sarifNote(Renderer& renderer, const Note& note);
void sarifFileEnd(Renderer& renderer, const char* path, std::uint64_t notShown);
void endSarif(Renderer& renderer);
