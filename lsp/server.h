// The server's dispatch: each message the client sends, in order, to its handler, and what to
// send back. Diagnostics are sent once a batch of messages is handled, for the documents changed
// in it, so that a burst of edits is walked and answered once, for its last text.
#pragma once

#include "document_store.h"
#include "text_positions.h"

#include <memory>
#include <string>
#include <vector>

enum class ServerPhase { Starting, Running, ShutDown };

struct Server {
    ServerPhase phase = ServerPhase::Starting;
    bool exited = false;
    int exitStatus = 1; // `exit` after `shutdown` makes it 0
    PositionEncoding encoding = PositionEncoding::Utf16;
    std::string checksPage; // the URI explaining the checks, each an anchor on it
    DocumentStore documents;
    std::unique_ptr<Baseline> baseline; // initializationOptions.baseline, once read
};

// A server whose diagnostics link to `checksPage` unless the client names another page.
Server makeServer(std::string checksPage);

// Handles one message's body, adding the messages to send (JSON texts) to `out`.
void handleMessage(Server& server, const std::string& body, std::vector<std::string>& out);

// A header block the reader refused: the client hears of it as a parse error.
void handleFramingError(Server& server, const std::string& reason, std::vector<std::string>& out);

// Diagnostics of every document changed since its last were sent.
void publishChanged(Server& server, std::vector<std::string>& out);
