// UTF-8 names as Windows' wide functions take them.
#pragma once

#include <cstddef>

// The longest path Windows takes, in UTF-16 units, terminator included.
constexpr std::size_t WideNameSize = 32768;

struct WideName {
    wchar_t text[WideNameSize];
};

// False when `name` is not UTF-8 or longer than Windows takes.
bool toWideName(const char* name, WideName& wide);
