// Whether a path names a file that is already open: the platform's notion of file identity.
#pragma once

#include <cstdio>

// True when `path` names the very file `open` reads, by whatever spelling or link; false when it
// names another file, no file, or the identity cannot be learned.
bool namesOpenFile(const char* path, std::FILE* open);
