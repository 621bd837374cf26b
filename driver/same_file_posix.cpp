// File identity on POSIX systems: the device and inode numbers.
#include "same_file.h"

#include <sys/stat.h>

bool namesOpenFile(const char* path, std::FILE* open) {
    struct stat named;
    struct stat opened;
    if (stat(path, &named) != 0 || fstat(fileno(open), &opened) != 0)
        return false;
    return named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}
