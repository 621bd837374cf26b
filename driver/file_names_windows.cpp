// File names on Windows: UTF-8, opened through the wide functions, which take every name in any
// script, and paths past 260 characters where the system and the manifest allow them.
#include "file_names.h"

#include "wide_names_windows.h"

#include <cwchar>

std::FILE* openNamedFile(const char* name, const char* mode) {
    wchar_t wideMode[8];
    std::size_t i = 0;
    for (; mode[i] != '\0' && i + 1 < sizeof wideMode / sizeof wideMode[0]; ++i)
        wideMode[i] = static_cast<wchar_t>(mode[i]);
    wideMode[i] = L'\0';
    WideName wideName;
    if (!toWideName(name, wideName))
        return nullptr;
    return _wfopen(wideName.text, wideMode);
}

bool removeNamedFile(const char* name) {
    WideName wideName;
    return toWideName(name, wideName) && _wremove(wideName.text) == 0;
}
