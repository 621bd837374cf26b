// The file system on Windows, where rename() refuses to replace a file that exists. The new file
// of -o is made with CREATE_NEW, which never opens a file or link that is there already, and takes
// the target's place by ReplaceFileW, which keeps the target's attributes and security, or by
// MoveFileExW where there is no target yet. Ctrl-C, Ctrl-Break and closing the console remove it;
// TerminateProcess, like SIGKILL, cannot be caught and leaves it under its unique name.
#define _CRT_RAND_S // declares rand_s, the system's random numbers
#include "file_system.h"

#include "../driver/wide_names_windows.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>

struct Replacement {
    std::wstring target;    // the file replaced, every link followed
    std::wstring temporary; // the new file's name beside it
    std::FILE* file;
};

namespace {

// UTF-16 units of the target's name kept in the new file's name: enough to tell whose it is,
// short enough that a target whose name is as long as the system allows still has room beside it.
constexpr std::size_t KeptNameLength = 48;

// The new file the console handler removes; the handler runs on a thread of its own.
const wchar_t* volatile removeOnControl = nullptr;

BOOL WINAPI removeOnEnd(DWORD) {
    // Opened with FILE_SHARE_DELETE: the file goes once the ending program closes it.
    if (const wchar_t* name = removeOnControl)
        DeleteFileW(name);
    return FALSE; // the default handler then ends the program
}

int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}

// The file `target` names once every link is followed, when it exists; else the name as given,
// which a plain create would make.
bool resolveTarget(const char* target, std::wstring& resolved) {
    WideName wide;
    if (!toWideName(target, wide)) {
        errno = EINVAL;
        return false;
    }
    resolved = wide.text;
    const HANDLE existing =
        CreateFileW(wide.text, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (existing == INVALID_HANDLE_VALUE)
        return true;
    const DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    const DWORD length = GetFinalPathNameByHandleW(existing, nullptr, 0, flags);
    std::wstring final(length, L'\0');
    const DWORD got =
        length > 0 ? GetFinalPathNameByHandleW(existing, &final[0], length, flags) : 0;
    CloseHandle(existing);
    if (got > 0 && got < length) {
        final.resize(got);
        resolved = final;
    }
    return true;
}

// ".NAME.XXXXXXXX" beside the target, NAME the start of the target's name, cut between
// characters, and eight random hex digits.
std::wstring temporaryName(const std::wstring& target, unsigned random) {
    const std::size_t separator = target.find_last_of(L"\\/:");
    const std::size_t nameAt = separator == std::wstring::npos ? 0 : separator + 1;
    std::size_t kept = std::min(target.size() - nameAt, KeptNameLength);
    if (kept > 0 && nameAt + kept < target.size() && target[nameAt + kept] >= 0xDC00 &&
        target[nameAt + kept] <= 0xDFFF)
        --kept; // not between the halves of a surrogate pair
    wchar_t digits[9];
    for (int i = 7; i >= 0; --i, random >>= 4)
        digits[i] = L"0123456789abcdef"[random & 15];
    digits[8] = L'\0';
    return target.substr(0, nameAt) + L"." + target.substr(nameAt, kept) + L"." + digits;
}

// Makes the new file under a name no one else has, never opening one that exists.
HANDLE createUnique(Replacement& replacement) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned random = 0;
        if (rand_s(&random) != 0)
            random =
                GetTickCount() ^ (GetCurrentProcessId() << 16) ^ static_cast<unsigned>(attempt);
        replacement.temporary = temporaryName(replacement.target, random);
        const HANDLE file = CreateFileW(replacement.temporary.c_str(), GENERIC_WRITE | DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE ||
            (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS))
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// In the place of the target, keeping its attributes and security where it exists.
bool putInPlace(const Replacement& replacement) {
    const wchar_t* target = replacement.target.c_str();
    const wchar_t* temporary = replacement.temporary.c_str();
    if (GetFileAttributesW(target) != INVALID_FILE_ATTRIBUTES &&
        ReplaceFileW(target, temporary, nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                     nullptr))
        return true;
    return MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace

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

Replacement* startReplacement(const char* target) {
    Replacement* replacement = new (std::nothrow) Replacement{};
    if (replacement == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    if (!resolveTarget(target, replacement->target)) {
        const int error = errno;
        delete replacement;
        errno = error;
        return nullptr;
    }
    const HANDLE file = createUnique(*replacement);
    if (file == INVALID_HANDLE_VALUE) {
        const int error = errnoOf(GetLastError());
        delete replacement;
        errno = error;
        return nullptr;
    }
    removeOnControl = replacement->temporary.c_str();
    SetConsoleCtrlHandler(removeOnEnd, TRUE);
    // A text stream, as fopen's "w": lines end in CR LF, as travix's MIB does.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_TEXT);
    replacement->file = descriptor != -1 ? _fdopen(descriptor, "w") : nullptr;
    if (replacement->file == nullptr) {
        const int error = errno;
        if (descriptor != -1)
            _close(descriptor);
        else
            CloseHandle(file);
        abandonReplacement(replacement);
        errno = error;
        return nullptr;
    }
    return replacement;
}

std::FILE* replacementStream(Replacement& replacement) {
    return replacement.file;
}

bool finishReplacement(Replacement* replacement) {
    // On disk before it takes the target's place, so that a crash leaves the old file or the new.
    bool whole = std::fflush(replacement->file) == 0 && _commit(_fileno(replacement->file)) == 0;
    int error = errno;
    if (std::fclose(replacement->file) != 0 && whole) {
        whole = false;
        error = errno;
    }
    replacement->file = nullptr;
    if (whole && !putInPlace(*replacement)) {
        whole = false;
        error = errnoOf(GetLastError());
    }
    if (!whole) {
        abandonReplacement(replacement);
        errno = error;
        return false;
    }
    SetConsoleCtrlHandler(removeOnEnd, FALSE);
    removeOnControl = nullptr;
    delete replacement;
    return true;
}

void abandonReplacement(Replacement* replacement) {
    if (replacement->file != nullptr)
        std::fclose(replacement->file);
    DeleteFileW(replacement->temporary.c_str());
    SetConsoleCtrlHandler(removeOnEnd, FALSE);
    removeOnControl = nullptr;
    delete replacement;
}
