// Go to definition: from a repeated name to where it is first defined, and from a path's
// component to the record that placed its node.
#pragma once

#include "protocol.h"

// The Location of the definition of what is at `position`; null for none.
Json definitionAt(const DocumentView& view, TextPosition position);
