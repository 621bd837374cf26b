// JSON strings from any bytes: whatever a file name or message holds, the document stays valid.
#pragma once

#include <cstddef>
#include <cstdio>

// `bytes` as a JSON string, quotes included: well-formed UTF-8 as it is, control characters,
// quotes and backslashes escaped, and any other byte as the code point of its value.
void putJsonString(std::FILE* out, const char* bytes, std::size_t length);
void putJsonString(std::FILE* out, const char* text);

// A file name as a URI in a JSON string: a relative reference for a relative path, a file URI for
// an absolute one; every byte but the unreserved ones and '/' percent-encoded, backslashes taken
// for '/'.
void putJsonUri(std::FILE* out, const char* path);
