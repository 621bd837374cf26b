// travix: converts a definition file into an SNMP MIB module.
#include "conversion.h"
#include "program_setup.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#endif

int main(int argc, char** argv) {
    setUpProgram(argc, argv);
#ifdef _WIN32
    // Every console message carries its own "\r\n"; a text-mode stdout would add a second CR.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    return runConversion(argc, argv);
}
