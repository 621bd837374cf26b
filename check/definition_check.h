// The walk over one definition file: read, scanned, named and placed by travix's own code, as
// travix would, with every finding reported where it is met.
#pragma once

#include "findings.h"

#include <cstdio>

enum class CheckResult { Read, ReadFailed, OutOfMemory };

// Checks the definition file open for reading as text in `file`, reporting to `sink`. What
// travix would print on its console goes to `console` (open for writing, read by nobody).
// ReadFailed: reading stopped at an error, after the findings up to it. OutOfMemory: the check
// could not start.
CheckResult checkDefinitionFile(std::FILE* file, FindingSink& sink, std::FILE* console);
