// Case rules for names: only the ASCII letters have a case; every other byte is left alone.
#pragma once

#include <cstddef>

constexpr bool isLowerAscii(char c) {
    return c >= 'a' && c <= 'z';
}

constexpr bool isUpperAscii(char c) {
    return c >= 'A' && c <= 'Z';
}

constexpr bool isDigitAscii(char c) {
    return c >= '0' && c <= '9';
}

// What a descriptor is made of, beside its rules for the first character.
constexpr bool isLetterOrDigitAscii(char c) {
    return isLowerAscii(c) || isUpperAscii(c) || isDigitAscii(c);
}

constexpr char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

void lowerCaseAscii(char* name);

bool equalIgnoringAsciiCase(const char* left, std::size_t leftLength, const char* right,
                            std::size_t rightLength);
