// Lines longer than travix reads at once: what the cut makes of the line's start and its rest.
#pragma once

#include "check_state.h"

// The first rest of a long line follows a start held as ending the run (`walk.held`): the long
// line is the finding, now or, when neither piece holds "=", if a record follows.
void reportLongLineStart(Walk& walk, const char* piece, bool holdsRecord);

// The rest of a long line at `piece` is taken as a record of its own (`id` says which kind).
void reportLongLineRest(Walk& walk, const char* piece, MessageId id);

// The rest of a long line at `piece` ends travix's run: now when it holds "=", else if a record
// follows.
void reportLongLineRestStops(Walk& walk, const char* piece, bool holdsRecord);
