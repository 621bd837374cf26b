// Programs on POSIX systems take their arguments and console as they come.
#include "program_setup.h"

void setUpProgram(int&, char**&) {}
