// Formatting of findings and of the names and characters they quote.
#include "findings.h"

#include "render.h"

#include <cinttypes>
#include <cstring>

namespace {

const char* severityLabel(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

void appendBytes(Message& message, const char* bytes, std::size_t length) {
    const std::size_t room = MessageSize - 1 - message.length;
    if (length > room)
        length = room;
    std::memcpy(message.text + message.length, bytes, length);
    message.length += length;
    message.text[message.length] = '\0';
}

} // namespace

void clearMessage(Message& message) {
    message.length = 0;
    message.text[0] = '\0';
}

void appendText(Message& message, const char* text) {
    appendBytes(message, text, std::strlen(text));
}

void appendNumber(Message& message, std::int64_t number) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%" PRId64, number);
    appendText(message, digits);
}

void appendQuoted(Message& message, const char* text, std::size_t length) {
    appendBytes(message, "'", 1);
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            appendBytes(message, "\\\\", 2);
        } else if (c < 0x20 || c >= 0x7f) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            appendBytes(message, escape, 4);
        } else {
            appendBytes(message, text + i, 1);
        }
    }
    appendBytes(message, "'", 1);
}

void reportFinding(FindingSink& sink, SourcePlace place, CheckId id, const Message& message) {
    const Severity severity = checkInfo(id).severity;
    if (sink.disabled >> static_cast<unsigned>(id) & 1u) {
        sink.lastHidden = true;
        return;
    }
    if (severity == Severity::Error)
        ++sink.errors;
    else
        ++sink.warnings;
    sink.lastHidden = sink.hideWarnings && severity == Severity::Warning;
    if (sink.lastHidden)
        return;
    if (sink.limit != 0 && sink.shown >= sink.limit &&
        (sink.renderer == nullptr || rendererLimits(*sink.renderer))) {
        ++sink.notShown;
        sink.lastHidden = true;
        return;
    }
    ++sink.shown;
    const Finding finding{id, severity, sink.path, place, message.text, &sink.source};
    if (sink.renderer != nullptr) {
        renderFinding(*sink.renderer, finding);
        return;
    }
    if (sink.out != nullptr)
        std::fprintf(sink.out, "%s:%" PRIu64 ":%" PRIu64 ": %s: %s [%s]\n", sink.path, place.line,
                     place.column, severityLabel(severity), message.text, checkInfo(id).name);
}

void reportRemark(FindingSink& sink, SourcePlace place, const Message& message) {
    sink.lastHidden = sink.hideWarnings;
    if (sink.renderer != nullptr && !sink.lastHidden) {
        renderNote(*sink.renderer, Note{sink.path, place, message.text, true});
        return;
    }
    reportNote(sink, place, message);
}

void reportNote(FindingSink& sink, SourcePlace place, const Message& message) {
    if (sink.lastHidden)
        return;
    if (sink.renderer != nullptr) {
        renderNote(*sink.renderer, Note{sink.path, place, message.text, false});
        return;
    }
    if (sink.out != nullptr)
        std::fprintf(sink.out, "%s:%" PRIu64 ":%" PRIu64 ": note: %s\n", sink.path, place.line,
                     place.column, message.text);
}

void finishFindings(FindingSink& sink) {
    if (sink.renderer != nullptr)
        renderFileEnd(*sink.renderer, sink.path, sink.notShown);
}
