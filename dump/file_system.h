// What travix-dump asks of the file system that each platform answers its own way.
#pragma once

#include <cstdint>
#include <cstdio>

// The time the open file was last changed, in seconds since 1970 (UTC); false when unknown.
bool fileChangeTime(std::FILE* file, std::int64_t& seconds);

// Whether `path` names a regular file or nothing: only then can a whole new file take its place.
// A device (/dev/null, /dev/stdout, NUL) or a pipe is written in place.
bool isPlainFileOrAbsent(const char* path);

// Puts the file `from` in the place of `to`, replacing any file there in one step, so that no
// reader of `to` ever sees half a file.
bool replaceFile(const char* from, const char* to);
