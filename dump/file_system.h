// What travix-dump asks of the file system that each platform answers its own way.
#pragma once

#include <cstdint>
#include <cstdio>

// The time the open file was last changed, in seconds since 1970 (UTC); false when unknown.
bool fileChangeTime(std::FILE* file, std::int64_t& seconds);

// Puts the file `from` in the place of `to`, replacing any file there in one step, so that no
// reader of `to` ever sees half a file.
bool replaceFile(const char* from, const char* to);
