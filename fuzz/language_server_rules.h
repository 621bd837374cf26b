// The language server's rules, checked on each fuzz input (language_server_rules.cpp).
#pragma once

#include <string>

// Breaks (aborts with a description) when the server mishandles `input` as a stream of messages
// or as a definition file; `definitionPath` holds the same bytes, for travix-check to read.
void checkLanguageServer(const std::string& input, const std::string& definitionPath);
