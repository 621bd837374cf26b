// Terminals on POSIX systems: any terminal but a dumb one takes ANSI colours.
#include "terminal.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

bool isColourTerminal(std::FILE* stream) {
    const char* term = std::getenv("TERM");
    return isatty(fileno(stream)) != 0 && (term == nullptr || std::strcmp(term, "dumb") != 0);
}
