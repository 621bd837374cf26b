// Completion: a record's type letter, with the SYNTAX each gives, and the paths of the nodes
// already placed, at the start of a record.
#pragma once

#include "protocol.h"

// The CompletionList at `position`.
Json completionAt(const DocumentView& view, TextPosition position);
