// travix-dump: writes the module travix makes of a definition file as a strict SMIv2 module, an
// OID list, a tree or JSON, with every OID the one travix's MIB gives.
#include "../driver/program_setup.h"
#include "dump_command.h"

int main(int argc, char** argv) {
    setUpProgram(argc, argv);
    return runDumpCommand(argc, argv, stdout, stderr);
}
