// travix-check's findings as the protocol's diagnostics: severity, the check's name as `code`
// with a link to its explanation, the notes as related information.
#pragma once

#include "protocol.h"

#include <string>
#include <unordered_map>

// The diagnostics of the document's present text, for textDocument/publishDiagnostics.
// `checksPage` is the URI of the page that explains the checks, each check an anchor on it.
Json documentDiagnostics(const DocumentView& view, const std::string& checksPage);

// One finding's diagnostic.
Json findingDiagnostic(const DocumentView& view, const Finding& finding,
                       const std::string& checksPage);

// Each finding's words as written for its diagnostic, by what the finding says.
using DiagnosticWords = std::unordered_map<std::string, std::string>;

// The whole textDocument/publishDiagnostics message for the document's present text: the same
// diagnostics as documentDiagnostics, written reusing `words` from the last call for the document.
std::string publishedDiagnostics(const DocumentView& view, const std::string& checksPage,
                                 const Json& version, DiagnosticWords& words);
