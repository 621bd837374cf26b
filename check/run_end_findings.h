// Lines that end travix's run: held while their line may go on, deferred while a record may follow.
#pragma once

#include "check_state.h"

// The finding for an object line that ends travix's run, held in `walk.held`: a line without
// "=", or one that does not scan (`fields` is what the scan took).
void runEnding(Walk& walk, const char* line, int fields);

// The held finding, once its line is known to end: a record that does not scan is lost itself;
// a line without "=" waits for a record after it.
void reportHeld(Walk& walk);

// A stop of `kind` at `piece`, with the finding it comes to if a record follows.
void holdStopAt(Walk& walk, StopKind kind, const char* piece);

// A record follows the stops held so far: each of them loses it.
void reportStops(Walk& walk);

// The file ends with no record after the stops: travix stops, but loses nothing. Told once.
void noteTrailingStops(Walk& walk);
