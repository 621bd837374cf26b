/*
 * Gives the same stream contract with Win32 handles: binary C runtime modes, ReadFile and
 * WriteFile for the bytes, and a pipe peek for readiness.
 */
#include "standard_streams.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

void useBinaryStandardStreams() {
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
}

long readStandardInput(char* buffer, std::size_t size) {
    DWORD count = 0;
    // ReadFile takes a DWORD count, so a request is capped at 0x40000000 bytes; a larger buffer
    // just gets a shorter read.
    const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, wanted, &count, nullptr))
        return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    return static_cast<long>(count);
}

bool standardInputReady() {
    // Clients start servers on pipes; on anything else each read is taken as it comes.
    DWORD available = 0;
    // PeekNamedPipe fails on a handle that is not a pipe, so readiness is then false.
    return PeekNamedPipe(GetStdHandle(STD_INPUT_HANDLE), nullptr, 0, nullptr, &available,
                         nullptr) &&
           available > 0;
}

bool writeStandardOutput(const char* bytes, std::size_t length) {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    while (length > 0) {
        DWORD written = 0;
        // Each write is capped like a read; a partial write advances and loops, and zero written
        // is failure.
        const DWORD piece = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
        if (!WriteFile(output, bytes, piece, &written, nullptr) || written == 0)
            return false;
        bytes += written;
        length -= written;
    }
    return true;
}
