// Standard input on POSIX systems is bytes already.
#include "standard_input.h"

bool useStandardInputInBinary() {
    return true;
}
