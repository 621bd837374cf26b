// What is left of an open file, read into memory at once: for texts read whole, such as a MIB.
#pragma once

#include <cstdio>
#include <string>

// Appends `file` from where it stands to its end to `text`; false when reading failed.
bool readWholeStream(std::FILE* file, std::string& text);
