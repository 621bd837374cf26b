// The server's standard input and output as the protocol uses them: bytes as they are (no line
// end translation), input read as it comes, and what more is readable now, without waiting.
#pragma once

#include <cstddef>

// Sets both streams to pass bytes unchanged, and a write to a closed output to fail.
void useBinaryStandardStreams();

// Reads at least one byte, waiting for it: the count, 0 at the end of input, -1 on an error.
long readStandardInput(char* buffer, std::size_t size);

// Whether bytes are waiting on standard input now (or its end, which a read then reports).
bool standardInputReady();

// Writes all the bytes and flushes them; false when the output is gone.
bool writeStandardOutput(const char* bytes, std::size_t length);
