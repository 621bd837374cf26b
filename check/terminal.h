// Whether findings go to a terminal that shows colours: each platform asks its own way.
#pragma once

#include <cstdio>

// True when `stream` is a terminal that takes ANSI colour sequences (on Windows, a console in
// which they could be turned on).
bool isColourTerminal(std::FILE* stream);
