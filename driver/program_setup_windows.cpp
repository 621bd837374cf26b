// Arguments in UTF-8 from the UTF-16 command line, and a console that shows UTF-8, on Windows.
#include "program_setup.h"

#include <windows.h>

#include <cstdlib>
// After windows.h, which it needs.
#include <shellapi.h>

namespace {

// A command line holds at most 32767 UTF-16 units; as UTF-8 each takes at most 3 bytes (a pair
// of surrogates, 4), and each argument a terminator. Kept for the whole run, so fixed here.
constexpr int MaxCommandLine = 32768;
char argumentText[3 * MaxCommandLine + MaxCommandLine];
char* arguments[MaxCommandLine / 2 + 2];

UINT consoleCodePage;

void restoreConsole() {
    SetConsoleOutputCP(consoleCodePage);
}

bool isConsole(DWORD handle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(handle), &mode) != 0;
}

} // namespace

void setUpProgram(int& argc, char**& argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != nullptr && count > 0 && count <= MaxCommandLine / 2) {
        std::size_t used = 0;
        bool whole = true;
        for (int i = 0; i < count && whole; ++i) {
            const int room = static_cast<int>(sizeof argumentText - used);
            const int written = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argumentText + used,
                                                    room, nullptr, nullptr);
            whole = written > 0;
            arguments[i] = argumentText + used;
            used += static_cast<std::size_t>(written);
        }
        if (whole) {
            arguments[count] = nullptr;
            argc = count;
            argv = arguments;
        }
    }
    LocalFree(wide);
    // The console's code page is the console's, not the program's: it is put back at the end.
    if (isConsole(STD_OUTPUT_HANDLE) || isConsole(STD_ERROR_HANDLE)) {
        consoleCodePage = GetConsoleOutputCP();
        if (consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
            std::atexit(restoreConsole);
    }
}
