// File names on POSIX systems: bytes, handed on as they are.
#include "file_names.h"

std::FILE* openNamedFile(const char* name, const char* mode) {
    return std::fopen(name, mode);
}

bool removeNamedFile(const char* name) {
    return std::remove(name) == 0;
}
