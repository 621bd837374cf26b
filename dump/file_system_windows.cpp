// The file system on Windows, where rename() refuses to replace a file that exists.
#include "file_system.h"

#include <io.h>
#include <sys/stat.h>
#include <windows.h>

bool fileChangeTime(std::FILE* file, std::int64_t& seconds) {
    struct _stat64 status;
    if (_fstat64(_fileno(file), &status) != 0)
        return false;
    seconds = static_cast<std::int64_t>(status.st_mtime);
    return true;
}

bool isPlainFileOrAbsent(const char* path) {
    struct _stat64 status;
    return _stat64(path, &status) != 0 || (status.st_mode & _S_IFMT) == _S_IFREG;
}

bool replaceFile(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
