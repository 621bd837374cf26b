// JSON strings from any bytes: whatever a file name or message holds, the document stays valid.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The length of the well-formed UTF-8 sequence at `bytes` (at most `left` bytes), or 0.
std::size_t utf8SequenceLength(const unsigned char* bytes, std::size_t left);

// `bytes` as a JSON string, quotes included, handed to `put(text, length)` piece by piece:
// well-formed UTF-8 as it is, control characters, quotes and backslashes escaped, and any other
// byte as the code point of its value. Whatever writes JSON writes its strings with this.
template <class Put> void writeJsonString(Put&& put, const char* bytes, std::size_t length) {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(bytes);
    put("\"", 1);
    std::size_t from = 0; // the bytes from here on are written as they are
    for (std::size_t i = 0; i < length;) {
        const unsigned char c = text[i];
        std::size_t keep = c >= 0x20 && c < 0x7f && c != '"' && c != '\\' ? 1 : 0;
        if (c >= 0x80)
            keep = utf8SequenceLength(text + i, length - i);
        if (keep > 0) {
            i += keep;
            continue;
        }
        put(bytes + from, i - from);
        char escape[8];
        const int escapeLength = c == '"' || c == '\\'
                                     ? std::snprintf(escape, sizeof escape, "\\%c", c)
                                     : std::snprintf(escape, sizeof escape, "\\u%04x", c);
        put(escape, static_cast<std::size_t>(escapeLength));
        from = ++i;
    }
    put(bytes + from, length - from);
    put("\"", 1);
}

// writeJsonString into a stdio stream.
void putJsonString(std::FILE* out, const char* bytes, std::size_t length);
void putJsonString(std::FILE* out, const char* text);

// `bytes` as well-formed UTF-8 for a JSON library to write: well-formed sequences as they are,
// any other byte as the code point of its value (as writeJsonString does).
std::string jsonSafeText(const char* bytes, std::size_t length);
std::string jsonSafeText(const char* text);

// A file name as a URI: a relative reference for a relative path, a file URI for an absolute
// one; every byte but the unreserved ones and '/' percent-encoded, backslashes taken for '/'.
std::string uriText(const char* path);
