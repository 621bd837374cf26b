// The document's outline: the OID tree, header nodes, nodes and objects as nested symbols.
#pragma once

#include "protocol.h"

// DocumentSymbol[] for textDocument/documentSymbol.
Json documentSymbols(const DocumentView& view);
