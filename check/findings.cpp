// Findings made from the table of messages, and told to a renderer or in the plain form.
#include "findings.h"

#include "render.h"

#include <cinttypes>
#include <cstring>

namespace {

// Any severity other than Error is labelled a warning.
const char* severityLabel(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

// Notes are written only in the plain form; with no out stream they are dropped.
void printNote(const FindingSink& sink, const Note& note) {
    if (sink.out != nullptr)
        std::fprintf(sink.out, "%s:%" PRIu64 ":%" PRIu64 ": note: %s\n", note.path, note.place.line,
                     note.place.column, note.message.c_str());
}

} // namespace

SourceLine sourceAt(const FindingSink& sink, SourcePlace place) {
    const SourceExcerpt& source = sink.source;
    // Only a place on the line of the piece currently held, at or after the piece's first column,
    // can show its line; once walkLines clears the text after a piece, findings made later show
    // none.
    if (source.text == nullptr || source.start.line != place.line ||
        place.column < source.start.column)
        return SourceLine{false, {}, {}};
    std::size_t length = 0;
    // The text travix reads ends at the first CR, LF or NUL.
    while (length < source.length && source.text[length] != '\r' && source.text[length] != '\n' &&
           source.text[length] != '\0')
        ++length;
    // A column past the readable text gets no excerpt, but one just past its end still does: a
    // piece at column 1 with 5 readable bytes serves columns 1 to 6.
    if (place.column - source.start.column > length)
        return SourceLine{false, {}, {}};
    // The text is copied, so the excerpt outlives the reader's buffer.
    return SourceLine{true, std::string(source.text, length), source.start};
}

Finding makeFinding(const FindingSink& sink, MessageId id, SourcePlace place,
                    std::vector<MessageArg> arguments) {
    const MessageInfo& info = messageInfo(id);
    std::string message = formatMessage(info.text, arguments);
    // The sink's path is kept as a pointer, so it has to outlive the finding.
    return Finding{
        info.check,         messageSeverity(id),   sink.path, place, true, id, std::move(arguments),
        std::move(message), sourceAt(sink, place), {}};
}

void addNote(Finding& finding, MessageId id, SourcePlace place,
             const std::vector<MessageArg>& arguments, const char* path) {
    // Without a path of its own, the note points into the finding's file.
    finding.notes.push_back(Note{path != nullptr ? path : finding.path, place,
                                 formatMessage(messageInfo(id).text, arguments), false});
}

bool admitFinding(FindingSink& sink, CheckId check, Severity severity) {
    // A disabled check is not counted in errors or warnings either; lastHidden records that it was
    // not shown.
    if (sink.disabled >> static_cast<unsigned>(check) & 1u) {
        sink.lastHidden = true;
        return false;
    }
    if (severity == Severity::Error)
        ++sink.errors;
    else
        ++sink.warnings;
    // A hidden warning has already been counted above.
    sink.lastHidden = sink.hideWarnings && severity == Severity::Warning;
    if (sink.lastHidden)
        return false;
    // A limit of 0 shows every finding; past a nonzero limit, findings are only counted in
    // notShown, unless the renderer is one for which rendererLimits is false.
    if (sink.limit != 0 && sink.shown >= sink.limit &&
        (sink.renderer == nullptr || rendererLimits(*sink.renderer))) {
        ++sink.notShown;
        sink.lastHidden = true;
        return false;
    }
    ++sink.shown;
    return true;
}

void showFinding(FindingSink& sink, const Finding& finding) {
    if (sink.renderer != nullptr) {
        renderFinding(*sink.renderer, finding);
        return;
    }
    // With neither renderer nor out stream, the finding stays counted only.
    if (sink.out == nullptr)
        return;
    std::fprintf(sink.out, "%s:%" PRIu64 ":%" PRIu64 ": %s: %s [%s]\n", finding.path,
                 finding.place.line, finding.place.column, severityLabel(finding.severity),
                 finding.message.c_str(), checkInfo(finding.check).name);
    for (const Note& note : finding.notes)
        printNote(sink, note);
}

void report(FindingSink& sink, Finding finding) {
    if (admitFinding(sink, finding.check, finding.severity))
        showFinding(sink, finding);
}

void reportRemark(FindingSink& sink, SourcePlace place, const std::string& message) {
    // A remark passes no disabled or limit check and is never counted; only hideWarnings hides it.
    sink.lastHidden = sink.hideWarnings;
    if (sink.lastHidden)
        return;
    const Note note{sink.path, place, message, true};
    if (sink.renderer != nullptr)
        renderRemark(*sink.renderer, note);
    else
        printNote(sink, note);
}

void finishFindings(FindingSink& sink) {
    // Only a renderer hears of the file's end, with the count left out; the plain form writes
    // nothing for it.
    if (sink.renderer != nullptr)
        renderFileEnd(*sink.renderer, sink.path, sink.notShown);
}
