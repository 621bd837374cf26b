// Standard input on Windows is a text stream, which would fold CR LF and stop at Ctrl-Z.
#include "standard_input.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

bool useStandardInputInBinary() {
    return _setmode(_fileno(stdin), _O_BINARY) != -1;
}
