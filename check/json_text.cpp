// Text for JSON from any bytes, and file names as URIs.
#include "json_text.h"

#include <cstdio>
#include <cstring>

// Returns the length of a well-formed UTF-8 sequence at bytes, or 0 when it is not one; left, at
// least 1, bounds how far it may read.
std::size_t utf8SequenceLength(const unsigned char* bytes, std::size_t left) {
    const unsigned char first = bytes[0];
    std::size_t length = 0;
    unsigned lowest = 0;
    unsigned value = 0;
    // Lead bytes 0xc0 and 0xc1, which could only start overlong forms, and 0xf5 and above fall to
    // the final branch and give 0.
    if (first >= 0xc2 && first <= 0xdf) {
        length = 2;
        lowest = 0x80;
        value = first & 0x1fu;
    } else if (first >= 0xe0 && first <= 0xef) {
        length = 3;
        lowest = 0x800;
        value = first & 0x0fu;
    } else if (first >= 0xf0 && first <= 0xf4) {
        length = 4;
        lowest = 0x10000;
        value = first & 0x07u;
    } else {
        return 0;
    }
    if (length > left)
        return 0;
    // Each continuation byte must be 10xxxxxx and adds six bits: 0xc3 0xa9 gives 0x03 << 6 | 0x29
    // = 0xe9.
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xc0u) != 0x80u)
            return 0;
        value = value << 6 | (bytes[i] & 0x3fu);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if (value < lowest || (value >= 0xd800 && value <= 0xdfff) || value > 0x10ffff)
        return 0;
    return length;
}

std::string jsonSafeText(const char* bytes, std::size_t length) {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(bytes);
    std::string safe;
    safe.reserve(length);
    for (std::size_t i = 0; i < length;) {
        // Bytes below 0x80, NUL included, are kept as they are; nothing is escaped here for use
        // inside a JSON string.
        const std::size_t keep = text[i] >= 0x80 ? utf8SequenceLength(text + i, length - i) : 1;
        if (keep > 0) {
            safe.append(bytes + i, keep);
            i += keep;
            continue;
        }
        // U+0080 to U+00FF in two bytes.
        safe += static_cast<char>(0xc0 | text[i] >> 6);
        safe += static_cast<char>(0x80 | (text[i] & 0x3f));
        ++i;
    }
    return safe;
}

// text must be NUL-terminated.
std::string jsonSafeText(const char* text) {
    return jsonSafeText(text, std::strlen(text));
}

std::string uriText(const char* path) {
    std::string uri;
    // An absolute path is a file URI: /a/b as file:///a/b, C:\a as file:///C:/a.
    const bool driveLetter =
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
        path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    // A leading slash supplies the third slash itself; a relative path gets no scheme and stays
    // relative.
    if (path[0] == '/' || path[0] == '\\')
        uri += "file://";
    else if (driveLetter)
        uri += "file:///";
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(path); *c != 0; ++c) {
        // The drive letter's colon is written as it is; otherwise it would be percent-escaped
        // below.
        if (driveLetter && c == reinterpret_cast<const unsigned char*>(path) + 1) {
            uri += ':';
            continue;
        }
        const bool unreserved = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                                (*c >= '0' && *c <= '9') || *c == '-' || *c == '.' || *c == '_' ||
                                *c == '~' || *c == '/';
        // Backslashes become forward slashes, a drive path's separator among them.
        if (*c == '\\') {
            uri += '/';
        } else if (unreserved) {
            uri += static_cast<char>(*c);
        } else {
            char escape[4];
            // Every other byte, each byte of a UTF-8 sequence included, is escaped on its own: a
            // space becomes %20, which with its NUL fits escape's four bytes.
            std::snprintf(escape, sizeof escape, "%%%02X", *c);
            uri += escape;
        }
    }
    return uri;
}
