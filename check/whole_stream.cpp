// The block doubles as it fills, so a file of any size takes a few reads and copies.
#include "whole_stream.h"

#include <cstdlib>

char* readWholeStream(std::FILE* file, std::size_t& length) {
    length = 0;
    std::size_t capacity = 1 << 16;
    char* text = static_cast<char*>(std::malloc(capacity));
    while (text != nullptr) {
        length += std::fread(text + length, 1, capacity - length, file);
        if (length < capacity)
            break;
        char* grown = static_cast<char*>(std::realloc(text, capacity * 2));
        if (grown == nullptr)
            std::free(text);
        text = grown;
        capacity *= 2;
    }
    if (text != nullptr && std::ferror(file)) {
        std::free(text);
        return nullptr;
    }
    return text;
}
