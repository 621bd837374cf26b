// Formatting of findings and of the names and characters they quote.
#include "findings.h"

#include <cinttypes>

namespace {

const char* severityLabel(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

} // namespace

void reportFinding(FindingSink& sink, SourcePlace place, Severity severity, const char* check,
                   const std::string& message) {
    std::fprintf(sink.out, "%s:%" PRIu64 ":%" PRIu64 ": %s: %s [%s]\n", sink.path, place.line,
                 place.column, severityLabel(severity), message.c_str(), check);
    if (severity == Severity::Error)
        ++sink.errors;
    else
        ++sink.warnings;
}

void reportNote(FindingSink& sink, SourcePlace place, const std::string& message) {
    std::fprintf(sink.out, "%s:%" PRIu64 ":%" PRIu64 ": note: %s\n", sink.path, place.line,
                 place.column, message.c_str());
}

std::string quoted(const char* text, std::size_t length) {
    std::string shown = "'";
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            shown += "\\\\";
        } else if (c < 0x20 || c >= 0x7f) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            shown += escape;
        } else {
            shown += static_cast<char>(c);
        }
    }
    shown += '\'';
    return shown;
}

std::string quoted(const std::string& text) {
    return quoted(text.data(), text.size());
}
