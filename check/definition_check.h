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

struct PlacedTree;

// Checks the definition file open for reading as text in `file`, reporting to `sink`. What
// travix would print on its console goes to `console` (open for writing, read by nobody), or
// nowhere when it is null.
// ReadFailed: reading stopped at an error, after the findings up to it. OutOfMemory: the check
// could not start.
// `tree`, when given, gets every header node, node and object travix places, in file order, and
// where travix stops: a program that writes another form of the module builds it from exactly
// what travix's own placement writes. Without one the walk keeps a tree of its own, of the first
// definitions of names only, to find names defined again.
CheckResult checkDefinitionFile(std::FILE* file, FindingSink& sink, std::FILE* console,
                                PlacedTree* tree = nullptr);

// The same walk over the `length` bytes at `text`, a definition file read into memory.
CheckResult checkDefinitionText(const char* text, std::size_t length, FindingSink& sink,
                                std::FILE* console, PlacedTree* tree = nullptr);
