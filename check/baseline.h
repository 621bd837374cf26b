// Released OIDs keep their meaning: every node and object of a baseline (an earlier definition
// file, or a MIB travix wrote from one) must have its OID still, and no OID of it may name
// another. New names at new OIDs are fine.
#pragma once

#include "findings.h"
#include "oid_list.h"

// Reports to `sink` (the file being checked) every name of `released` whose OID in `current`
// names something else or nothing, and every released OID given to another name, each with a
// note at the released definition in `releasedPath`. Where the header's numbers differ, the OIDs
// below the build node are compared, and a note says so. False when memory ran out.
bool compareWithBaseline(const OidList& released, const char* releasedPath, const OidList& current,
                         FindingSink& sink);
