// Hover on a record: what travix and travix-dump make of it.
#pragma once

#include "protocol.h"

// The hover at `position`: the OID of the node or object under it, travix's name and SYNTAX, the
// strict module's descriptor and SYNTAX, and what the annotations file says; null for none.
Json hoverAt(const DocumentView& view, TextPosition position);
