// The file system on Windows, where rename() refuses to replace a file that exists.
#include "file_system.h"

#include "../driver/wide_names_windows.h"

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

// Names are UTF-8 (see driver/program_setup.h), which the wide functions take in any script.
bool isPlainFileOrAbsent(const char* path) {
    WideName wide;
    struct _stat64 status;
    return !toWideName(path, wide) || _wstat64(wide.text, &status) != 0 ||
           (status.st_mode & _S_IFMT) == _S_IFREG;
}

bool replaceFile(const char* from, const char* to) {
    WideName wideFrom;
    WideName wideTo;
    return toWideName(from, wideFrom) && toWideName(to, wideTo) &&
           MoveFileExW(wideFrom.text, wideTo.text,
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
