// Read in large blocks, so a file of any size takes few reads.
#include "whole_stream.h"

bool readWholeStream(std::FILE* file, std::string& text) {
    char block[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(block, 1, sizeof block, file);
        text.append(block, got);
        if (got < sizeof block)
            break;
    }
    return !std::ferror(file);
}
