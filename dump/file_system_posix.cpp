// The file system on POSIX systems.
#include "file_system.h"

#include <sys/stat.h>

#include <cstdio>

bool fileChangeTime(std::FILE* file, std::int64_t& seconds) {
    struct stat status;
    if (fstat(fileno(file), &status) != 0)
        return false;
    seconds = static_cast<std::int64_t>(status.st_mtime);
    return true;
}

bool isPlainFileOrAbsent(const char* path) {
    struct stat status;
    return stat(path, &status) != 0 || S_ISREG(status.st_mode);
}

bool replaceFile(const char* from, const char* to) {
    return std::rename(from, to) == 0;
}
