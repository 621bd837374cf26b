// travix-dump: writes the module travix makes of a definition file as a strict SMIv2 module, an
// OID list, a tree or JSON, with every OID the one travix's MIB gives.
#include "dump_command.h"

int main(int argc, char** argv) {
    return runDumpCommand(argc, argv, stdout, stderr);
}
