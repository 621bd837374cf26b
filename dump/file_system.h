// What travix-dump asks of the file system that each platform answers its own way.
#pragma once

#include <cstdint>
#include <cstdio>

// The time the open file was last changed, in seconds since 1970 (UTC); false when unknown.
bool fileChangeTime(std::FILE* file, std::int64_t& seconds);

// Whether `path` names a regular file (itself or through symbolic links) or nothing: only then can
// a whole new file take its place. A device (/dev/null, NUL), a pipe or a folder is written in
// place.
bool isPlainFileOrAbsent(const char* path);

// A new file written beside the file it is to replace, under a name made for this run.
struct Replacement;

// Creates the new file in the folder of `target`, or of the file a symbolic link `target` names
// (the link stays), under a name no one could have guessed or planted: made exclusively, never
// through a link, short whatever the target's length. It gets the target's permissions, or a new
// target's as a plain create gives them. Until finished or abandoned, an interrupt or request to
// end the program (Ctrl-C, SIGTERM, SIGHUP) removes it before the program ends. Null, with errno
// set, when it cannot be made.
Replacement* startReplacement(const char* target);

// Where the new file's text goes: a text stream, as fopen's "w" gives.
std::FILE* replacementStream(Replacement& replacement);

// Closes the new file, has it on disk, and puts it in the place of the target in one step, so
// that no reader ever sees half a file. When any of that fails the new file is removed, errno
// says why and the result is false. Frees `replacement` either way.
bool finishReplacement(Replacement* replacement);

// Closes and removes the new file, leaving the target as it was; frees `replacement`.
void abandonReplacement(Replacement* replacement);
