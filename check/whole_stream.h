// What is left of an open file, read into memory at once: for texts read whole, such as a MIB.
#pragma once

#include <cstddef>
#include <cstdio>

// Reads `file` from where it stands to its end into a block the caller frees, its size in
// `length`; null when reading failed or memory ran out.
char* readWholeStream(std::FILE* file, std::size_t& length);
