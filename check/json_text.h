// JSON strings from any bytes: whatever a file name or message holds, the document stays valid.
#pragma once

#include <cstddef>
#include <string>

// The length of the well-formed UTF-8 sequence at `bytes` (at most `left` bytes), or 0.
std::size_t utf8SequenceLength(const unsigned char* bytes, std::size_t left);

// `bytes` as well-formed UTF-8 for a JSON library to write: well-formed sequences as they are,
// any other byte as the code point of its value, so that no byte a file holds breaks the JSON.
std::string jsonSafeText(const char* bytes, std::size_t length);
std::string jsonSafeText(const char* text);

// A file name as a URI: a relative reference for a relative path, a file URI for an absolute
// one; every byte but the unreserved ones and '/' percent-encoded, backslashes taken for '/'.
std::string uriText(const char* path);
