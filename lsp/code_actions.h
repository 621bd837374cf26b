// Quick fixes where the fix is certain: a line that stops travix's run, a name's upper-case
// start, an extra hyphen or underscore, a number written with separators. Each is offered only
// after the walk has checked the text it leaves: the finding gone, and no other come.
#pragma once

#include "protocol.h"

#include <string>

// The CodeAction[] for the findings on the lines from `start` to `end`.
Json codeActionsFor(const DocumentView& view, TextPosition start, TextPosition end,
                    const std::string& checksPage);
