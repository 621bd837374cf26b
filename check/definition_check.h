// The walk over one definition file: read, scanned, named and placed by travix's own code, as
// travix would, with every finding reported where it is met.
#pragma once

#include "../driver/header_sequence.h"
#include "../mib/placement.h"
#include "findings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

enum class CheckResult { Read, ReadFailed, OutOfMemory };

// Told what the walk takes from the file besides the findings: a program that writes another form
// of the module builds it from exactly what travix's own placement writes.
struct WalkObserver {
    // A header record accepted; `header` holds its name and number from now on.
    void (*headerAccepted)(void* context, HeaderRecord record, const HeaderValues& header,
                           SourcePlace place);
    // What placement wrote for the object record at `record`, whose path is `pathLength` bytes
    // at `path`, whose type letter is `typeLetter` and whose number is `number`.
    void (*placed)(void* context, const PlacedItem& item, SourcePlace record, const char* path,
                   std::size_t pathLength, char typeLetter, std::int32_t number);
    // travix's run ends at `place`: nothing placed from there on reaches its MIB. Told once, at
    // the first such line; the walk goes on past it.
    void (*travixStops)(void* context, SourcePlace place);
    void* context;
};

// Checks the definition file open for reading as text in `file`, reporting to `sink`. What
// travix would print on its console goes to `console` (open for writing, read by nobody), or
// nowhere when it is null.
// ReadFailed: reading stopped at an error, after the findings up to it. OutOfMemory: the check
// could not start.
// `observer`, when given, is told what the walk takes, in file order.
CheckResult checkDefinitionFile(std::FILE* file, FindingSink& sink, std::FILE* console,
                                const WalkObserver* observer = nullptr);

// The same walk over the `length` bytes at `text`, a definition file read into memory.
CheckResult checkDefinitionText(const char* text, std::size_t length, FindingSink& sink,
                                std::FILE* console, const WalkObserver* observer = nullptr);
