// Files by the names the programs are given: bytes on POSIX systems; on Windows UTF-8, taken from
// the UTF-16 command line (program_setup.h), which only Windows' wide functions open in every
// script, on every version.
#pragma once

#include <cstdio>

// As fopen; null when the file cannot be opened or the name cannot be a file name.
std::FILE* openNamedFile(const char* name, const char* mode);

// As remove; false when the file cannot be removed.
bool removeNamedFile(const char* name);
