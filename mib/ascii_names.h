// Case rules for names: only the ASCII letters have a case; every other byte is left alone.
#pragma once

#include <cstddef>

inline bool isLowerAscii(char c) {
    return c >= 'a' && c <= 'z';
}

inline bool isUpperAscii(char c) {
    return c >= 'A' && c <= 'Z';
}

inline bool isDigitAscii(char c) {
    return c >= '0' && c <= '9';
}

inline char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

void lowerCaseAscii(char* name);

bool equalIgnoringAsciiCase(const char* left, std::size_t leftLength, const char* right,
                            std::size_t rightLength);
