// UTF-8 to UTF-16, for the wide file functions.
#include "wide_names_windows.h"

#include <windows.h>

bool toWideName(const char* name, WideName& wide) {
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wide.text,
                               static_cast<int>(WideNameSize)) > 0;
}
