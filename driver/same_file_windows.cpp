// File identity on Windows: the volume serial number and the file ID. stat() cannot tell, since
// it reports inode 0 and a device number that differs between stat() and fstat().
#include "same_file.h"

#include "wide_names_windows.h"

// FILE_ID_INFO is declared from Windows 8 on; older systems fall back to the file index below.
#if !defined(_WIN32_WINNT) || _WIN32_WINNT < 0x0602
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0602
#endif
#include <io.h>
#include <windows.h>

#include <cstring>

namespace {

struct FileIdentity {
    unsigned long long volume;
    unsigned char id[16];
};

// The 128-bit file ID where the file system has one (ReFS needs all of it), else the 64-bit
// file index, which is unique on NTFS and FAT.
bool identify(HANDLE file, FileIdentity& identity) {
    std::memset(&identity, 0, sizeof identity);
    FILE_ID_INFO full;
    if (GetFileInformationByHandleEx(file, FileIdInfo, &full, sizeof full)) {
        identity.volume = full.VolumeSerialNumber;
        static_assert(sizeof full.FileId.Identifier == sizeof identity.id, "128-bit file ID");
        std::memcpy(identity.id, full.FileId.Identifier, sizeof identity.id);
        return true;
    }
    BY_HANDLE_FILE_INFORMATION basic;
    if (!GetFileInformationByHandle(file, &basic))
        return false;
    identity.volume = basic.dwVolumeSerialNumber;
    const unsigned long long index =
        static_cast<unsigned long long>(basic.nFileIndexHigh) << 32 | basic.nFileIndexLow;
    std::memcpy(identity.id, &index, sizeof index);
    return true;
}

} // namespace

bool namesOpenFile(const char* path, std::FILE* open) {
    const HANDLE opened = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(open)));
    if (opened == INVALID_HANDLE_VALUE)
        return false;
    // No access rights are needed to ask for the identity, and sharing everything keeps the
    // query from failing on a file that someone (this process included) has open.
    WideName wide;
    if (!toWideName(path, wide))
        return false;
    const HANDLE named =
        CreateFileW(wide.text, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    FileIdentity namedIdentity;
    FileIdentity openedIdentity;
    const bool same = identify(named, namedIdentity) && identify(opened, openedIdentity) &&
                      std::memcmp(&namedIdentity, &openedIdentity, sizeof namedIdentity) == 0;
    CloseHandle(named);
    return same;
}
