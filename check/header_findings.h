// The header records' findings: a record travix cannot take, and a header that ends early.
#pragma once

#include "../driver/header_sequence.h"
#include "check_state.h"

// The name of a header record, as findings call it.
const char* headerRecordName(HeaderRecord record);

// `line`, holding "=", is the header record `record` and travix took it with `outcome`, not
// Accepted: it ends the run.
void reportHeaderFailure(Check& check, HeaderRecord record, HeaderOutcome outcome,
                         const char* line);

// The file has ended: whether it ended before its four header records.
void reportIncompleteHeader(Walk& walk);
