// Text travix never reads: a record after a lone CR or a NUL in its line.
#pragma once

#include "check_state.h"

#include <cstddef>

// A lone CR or a NUL ends a line's text where it stands; what follows in the piece is never
// read. That matters when it holds a record: lines ended by CR alone, for one. True when found.
bool checkHiddenText(Check& check, const char* piece, std::size_t length);
