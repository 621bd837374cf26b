// The numbers header records give: negative, wrapped past 32 bits, or followed by more digits.
#pragma once

#include "check_state.h"

// Checks the number of the header record `record`, just accepted from the piece.
void checkHeaderNumber(Check& check, HeaderRecord record);
