// travix-check: finds what SNMP tools will refuse or misread in a definition file, and the
// records that never reach the MIB, before travix converts it.
#include "../driver/program_setup.h"
#include "check_command.h"

int main(int argc, char** argv) {
    setUpProgram(argc, argv);
    return runCheckCommand(argc, argv, stdout, stderr);
}
