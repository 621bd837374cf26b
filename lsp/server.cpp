/*
 * Turns parsed JSON-RPC messages into replies and notifications queued in `out`. handleMessage
 * checks the envelope and passes requests to handleRequest and notifications to
 * handleNotification; afterwards publishChanged publishes diagnostics for each definition file
 * whose edit count moved since it last published. Server.phase goes from Starting to Running on
 * initialize and to ShutDown on shutdown, and only Running takes documents and features. Feature
 * requests go through a table that says whether a position is needed. Opening, changing or closing
 * an annotations file bumps the edit count of each definition file that refers to it, so those are
 * walked and published again.
 */
#include "server.h"

#include "../check/baseline_source.h"
#include "../check/program_info.h"
#include "annotations.h"
#include "code_actions.h"
#include "completion.h"
#include "definition.h"
#include "diagnostics.h"
#include "document_uri.h"
#include "hover.h"
#include "protocol.h"
#include "symbols.h"

namespace {

// JSON-RPC's and the protocol's error codes.
constexpr int ParseError = -32700;
constexpr int InvalidRequest = -32600;
constexpr int MethodNotFound = -32601;
constexpr int InvalidParams = -32602;
constexpr int ServerNotInitialized = -32002;

// The protocol's MessageType.
constexpr int WarningMessage = 2;

// Either a result or, with `failed` set, an error code and message; sendReply writes exactly one
// of the two members.
struct Reply {
    bool failed = false;
    int code = 0;
    std::string message;
    Json result;
};

Reply success(Json result) {
    Reply reply;
    reply.result = std::move(result);
    return reply;
}

Reply failure(int code, std::string message) {
    Reply reply;
    reply.failed = true;
    reply.code = code;
    reply.message = std::move(message);
    return reply;
}

// Messages are queued as text; main frames and writes them after the whole batch is handled.
void send(std::vector<std::string>& out, const Json& message) {
    out.push_back(messageText(message));
}

// The id is echoed as given; an error with no request to answer carries a null id.
void sendReply(std::vector<std::string>& out, const Json& id, const Reply& reply) {
    Json message{{"jsonrpc", "2.0"}, {"id", id}};
    if (reply.failed)
        message["error"] = Json{{"code", reply.code}, {"message", reply.message}};
    else
        message["result"] = reply.result;
    send(out, message);
}

void sendError(std::vector<std::string>& out, const Json& id, int code, std::string message) {
    sendReply(out, id, failure(code, std::move(message)));
}

// A notification that could not be taken: the client's log says so.
void logTrouble(std::vector<std::string>& out, const std::string& text) {
    // The text is prefixed with the server's name so that the client's log shows where it came
    // from.
    send(out, Json{{"jsonrpc", "2.0"},
                   {"method", "window/logMessage"},
                   {"params", {{"type", WarningMessage}, {"message", "travix-lsp: " + text}}}});
}

// True only when params.capabilities.general.positionEncodings is an array holding the string
// "utf-8"; any missing step gives false, and the client then gets UTF-16.
bool offersUtf8(const Json& params) {
    const Json* capabilities = member(params, "capabilities");
    const Json* general = capabilities ? member(*capabilities, "general") : nullptr;
    const Json* encodings = general ? member(*general, "positionEncodings") : nullptr;
    if (encodings == nullptr || !encodings->is_array())
        return false;
    for (const Json& encoding : *encodings)
        if (encoding.is_string() && encoding.get_ref<const std::string&>() == "utf-8")
            return true;
    return false;
}

// The released file the options name, read now: false, with the reason, when it cannot be.
bool readReleasedFile(Server& server, const Json& options, std::string& trouble) {
    // No "baseline" option, or an empty one, is no trouble: the server runs without a released
    // file.
    std::string path;
    if (!readString(options, "baseline", path) || path.empty())
        return true;
    if (path == "-") {
        trouble = "the baseline cannot be standard input, which carries the protocol";
        return false;
    }
    auto baseline = std::make_unique<Baseline>();
    baseline->path = path;
    // readBaseline's complaints go to a temporary file so they can be sent to the client as the
    // reason; if no file can be made, no reason is read back and initialize uses its general
    // message.
    std::FILE* err = std::tmpfile();
    const bool read = readBaseline("travix-lsp", path.c_str(), baseline->released, nullptr, err);
    if (!read && err != nullptr) {
        std::rewind(err);
        char reason[512];
        // At most 511 bytes of the reason are kept, and its trailing newlines are dropped so it
        // reads as one message.
        const std::size_t length = std::fread(reason, 1, sizeof reason - 1, err);
        trouble.assign(reason, length);
        while (!trouble.empty() && trouble.back() == '\n')
            trouble.pop_back();
    }
    if (err != nullptr)
        std::fclose(err);
    // server.baseline is replaced only when the file was read; documents opened later point at it.
    if (read)
        server.baseline = std::move(baseline);
    return read;
}

Reply initialize(Server& server, const Json& params) {
    // A second initialize is refused and changes nothing.
    if (server.phase != ServerPhase::Starting)
        return failure(InvalidRequest, "initialize was already received");
    // Bytes are what the walk counts: UTF-8 where the client takes it saves converting.
    server.encoding = offersUtf8(params) ? PositionEncoding::Utf8 : PositionEncoding::Utf16;
    if (const Json* options = member(params, "initializationOptions")) {
        // checksPage keeps the page makeServer was given unless the option is a string.
        readString(*options, "checksPage", server.checksPage);
        // Without its released file no document is checked against it: the client hears why.
        std::string trouble;
        if (!readReleasedFile(server, *options, trouble))
            return failure(InvalidParams,
                           trouble.empty() ? "the baseline cannot be read" : trouble);
    }
    // Only reached once the baseline was read: on failure the phase stays Starting, so the client
    // may send initialize again.
    server.phase = ServerPhase::Running;
    // Change kind 2 is incremental: didChange gets ranges, which replaceText applies. Completion
    // is triggered by '.' and by a space.
    const Json capabilities{
        {"positionEncoding", server.encoding == PositionEncoding::Utf8 ? "utf-8" : "utf-16"},
        {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
        {"hoverProvider", true},
        {"definitionProvider", true},
        {"documentSymbolProvider", true},
        {"codeActionProvider", {{"codeActionKinds", Json::array({"quickfix"})}}},
        {"completionProvider", {{"triggerCharacters", Json::array({".", " "})}}}};
    return success(Json{{"capabilities", capabilities},
                        {"serverInfo", {{"name", "travix-lsp"}, {"version", ProgramVersion}}}});
}

// The document and view a request on a place in it reads, or the reply that it has none.
struct Target {
    Document* document = nullptr;
    // Stays {0, 0} when the request needs no position.
    TextPosition position{0, 0};
};

// False, with the failure in `reply`, when the request names no open document or, where
// needsPosition is set, carries no valid position.
bool findTarget(Server& server, const Json& params, bool needsPosition, Target& target,
                Reply& reply) {
    target.document = requestDocument(server.documents, params);
    if (target.document == nullptr) {
        reply = failure(InvalidParams, "the request names no open document");
        return false;
    }
    if (needsPosition && !readPosition(params, "position", target.position)) {
        reply = failure(InvalidParams, "the request has no valid position");
        return false;
    }
    return true;
}

using Feature = Json (*)(const DocumentView& view, const Json& params, const Server& server,
                         TextPosition position, bool& valid);

// Each adapter fits one feature to Feature's shape; only codeActionFeature reads params or sets
// `valid`.
Json hoverFeature(const DocumentView& view, const Json&, const Server&, TextPosition position,
                  bool&) {
    return hoverAt(view, position);
}

Json definitionFeature(const DocumentView& view, const Json&, const Server&, TextPosition position,
                       bool&) {
    return definitionAt(view, position);
}

Json symbolsFeature(const DocumentView& view, const Json&, const Server&, TextPosition, bool&) {
    return documentSymbols(view);
}

Json completionFeature(const DocumentView& view, const Json&, const Server&, TextPosition position,
                       bool&) {
    return completionAt(view, position);
}

Json codeActionFeature(const DocumentView& view, const Json& params, const Server& server,
                       TextPosition, bool& valid) {
    TextPosition start{0, 0};
    TextPosition end{0, 0};
    // Without a valid params.range no actions are made, and runFeature fails the request with
    // InvalidParams.
    valid = readRange(params, "range", start, end);
    return valid ? codeActionsFor(view, start, end, server.checksPage) : Json();
}

struct FeatureRequest {
    const char* method;
    bool needsPosition;
    Feature feature;
};

// A method not in this table gets MethodNotFound; documentSymbol and codeAction read no position.
const FeatureRequest FeatureRequests[] = {
    {"textDocument/hover", true, hoverFeature},
    {"textDocument/definition", true, definitionFeature},
    {"textDocument/documentSymbol", false, symbolsFeature},
    {"textDocument/codeAction", false, codeActionFeature},
    {"textDocument/completion", true, completionFeature},
};

Reply runFeature(Server& server, const FeatureRequest& request, const Json& params) {
    Target target;
    Reply reply;
    if (!findTarget(server, params, request.needsPosition, target, reply))
        return reply;
    Document& document = *target.document;
    // Checked before any analysis is made, so an annotations file is never walked as a definition
    // file.
    if (document.annotationsFile) {
        // Of an annotations file only its tables' way back to their records is answered.
        if (std::string_view(request.method) != "textDocument/definition")
            return success(Json());
        return success(recordOfTable(server.documents, document, target.position, server.encoding));
    }
    // analysisOf is given the whole store because a definition file's analysis also reads its
    // annotations file.
    const DocumentView view{document, analysisOf(document, server.documents), server.encoding};
    bool valid = true;
    Json result = request.feature(view, params, server, target.position, valid);
    // When the params were invalid the feature's result is dropped.
    if (!valid)
        return failure(InvalidParams, std::string(request.method) + ": invalid params");
    return success(std::move(result));
}

Reply handleRequest(Server& server, const std::string& method, const Json& params) {
    // initialize is answered in every phase; initialize itself refuses it unless the phase is
    // Starting.
    if (method == "initialize")
        return initialize(server, params);
    // Tested before ShutDown, so a request before initialize, shutdown included, gets
    // ServerNotInitialized.
    if (server.phase == ServerPhase::Starting)
        return failure(ServerNotInitialized, "the server is not initialized");
    if (server.phase == ServerPhase::ShutDown)
        return failure(InvalidRequest, "the server is shut down");
    // shutdown only records the phase; the process ends on the exit notification, then with status
    // 0.
    if (method == "shutdown") {
        server.phase = ServerPhase::ShutDown;
        return success(Json());
    }
    for (const FeatureRequest& request : FeatureRequests)
        if (method == request.method)
            return runFeature(server, request, params);
    return failure(MethodNotFound, "unknown method " + method);
}

// The definition files annotated by the annotations file at `path` are walked and answered anew:
// their annotations' findings follow its text.
void annotationsChanged(Server& server, const std::string& path) {
    // Annotations files themselves are skipped; each definition file whose annotations URI decodes
    // to `path` has its edit count bumped, so publishChanged walks and publishes it again.
    for (auto& [uri, document] : server.documents) {
        if (document.annotationsFile)
            continue;
        const std::string annotations = annotationsUriOf(uri);
        if (!annotations.empty() && pathOfUri(annotations) == path)
            ++document.edits;
    }
}

bool didOpen(Server& server, const Json& params) {
    const Json* item = member(params, "textDocument");
    std::string uri;
    std::string text;
    std::int64_t version = 0;
    // uri and text are required; the version is optional and stays 0 when missing.
    if (item == nullptr || !readString(*item, "uri", uri) || !readString(*item, "text", text))
        return false;
    readInteger(*item, "version", version);
    Document& document = openDocument(server.documents, uri, std::move(text), version);
    // Each document points at the server's released file, null when none was read.
    document.baseline = server.baseline.get();
    document.annotationsFile = isAnnotationsUri(uri);
    // An annotations file's diagnostics are published through its definition files, so those are
    // marked to be republished.
    if (document.annotationsFile)
        annotationsChanged(server, document.path);
    return true;
}

bool didChange(Server& server, const Json& params) {
    Document* document = requestDocument(server.documents, params);
    const Json* changes = member(params, "contentChanges");
    if (document == nullptr || changes == nullptr || !changes->is_array())
        return false;
    // Changes are applied in order, each to the text the one before left; one without "range"
    // replaces the whole text. A change without text or with a bad range stops the rest, leaving
    // earlier ones applied, and the notification is logged.
    for (const Json& change : *changes) {
        std::string text;
        if (!readString(change, "text", text))
            return false;
        TextPosition start{0, 0};
        TextPosition end{0, 0};
        if (member(change, "range") == nullptr)
            setText(*document, std::move(text));
        else if (readRange(change, "range", start, end))
            replaceText(*document, start, end, text, server.encoding);
        else
            return false;
    }
    // textDocument is present, since requestDocument found the document through it; a missing
    // version leaves the old one, as readInteger then writes nothing.
    readInteger(*member(params, "textDocument"), "version", document->version);
    if (document->annotationsFile)
        annotationsChanged(server, document->path);
    return true;
}

void sendDiagnostics(std::vector<std::string>& out, const std::string& uri, Json diagnostics,
                     const Json& version) {
    Json params{{"uri", uri}, {"diagnostics", std::move(diagnostics)}};
    // A null version is left out of params.
    if (!version.is_null())
        params["version"] = version;
    send(out, Json{{"jsonrpc", "2.0"},
                   {"method", "textDocument/publishDiagnostics"},
                   {"params", std::move(params)}});
}

bool didClose(Server& server, const Json& params, std::vector<std::string>& out) {
    Document* document = requestDocument(server.documents, params);
    if (document == nullptr)
        return false;
    // A closed document's diagnostics are cleared, as clients expect of the server; an
    // annotations file's are its definition file's, and kept while that is open.
    const std::string path = document->path;
    const bool annotations = document->annotationsFile;
    if (!annotations)
        sendDiagnostics(out, document->uri, Json::array(), Json());
    // Clears the annotations file's diagnostics that were published for this definition file.
    if (!document->annotationsPublishedUri.empty())
        sendDiagnostics(out, document->annotationsPublishedUri, Json::array(), Json());
    server.documents.erase(document->uri);
    // Its definition file is held to the disk's text again.
    if (annotations)
        annotationsChanged(server, path);
    return true;
}

void handleNotification(Server& server, const std::string& method, const Json& params,
                        std::vector<std::string>& out) {
    if (method == "exit") {
        server.exited = true;
        // exit after shutdown ends with 0, otherwise with 1; main stops reading once `exited` is
        // set.
        server.exitStatus = server.phase == ServerPhase::ShutDown ? 0 : 1;
        return;
    }
    // Before initialize, and after shutdown, notifications are dropped.
    if (server.phase != ServerPhase::Running)
        return;
    // Notifications not handled below count as taken and are not logged.
    bool taken = true;
    if (method == "textDocument/didOpen")
        taken = didOpen(server, params);
    else if (method == "textDocument/didChange")
        taken = didChange(server, params);
    else if (method == "textDocument/didClose")
        taken = didClose(server, params, out);
    // Others (initialized, didSave, $/cancelRequest, $/setTrace, ...) need nothing done.
    if (!taken)
        logTrouble(out, method + " with params that do not name an open document and its text");
}

// Only integer and string ids are taken; a null or fractional id makes the message an invalid
// request.
bool validId(const Json& id) {
    return id.is_number_integer() || id.is_string();
}

// The findings of the definition file's annotations file, in that file: sent with the definition
// file's, and cleared where the file they were sent for is gone.
void publishAnnotations(Server& server, Document& document, const DocumentAnalysis& analysis,
                        std::vector<std::string>& out) {
    // Null when the analysis has no annotations file; the URI is then empty.
    AnnotationsView* annotations = analysis.annotations.get();
    const std::string uri = annotations != nullptr ? annotations->file.uri : std::string();
    // When the annotations URI changed or vanished, diagnostics sent for the old one are cleared
    // before the new are sent.
    if (!document.annotationsPublishedUri.empty() && document.annotationsPublishedUri != uri)
        sendDiagnostics(out, document.annotationsPublishedUri, Json::array(), Json());
    document.annotationsPublishedUri = uri;
    if (annotations == nullptr)
        return;
    const DocumentView view{annotations->file, annotations->analysis, server.encoding};
    DiagnosticWords words;
    // The version is sent only while the annotations file is open in the editor; otherwise it is
    // null and left out.
    out.push_back(publishedDiagnostics(view, server.checksPage,
                                       annotations->open ? Json(annotations->file.version) : Json(),
                                       words));
}

} // namespace

Server makeServer(std::string checksPage) {
    Server server;
    server.checksPage = std::move(checksPage);
    return server;
}

void handleMessage(Server& server, const std::string& body, std::vector<std::string>& out) {
    // Parsed without exceptions: text that is not JSON comes back discarded and is answered with
    // ParseError and a null id.
    const Json message = Json::parse(body, nullptr, false);
    if (message.is_discarded()) {
        sendError(out, Json(), ParseError, "the message is not JSON");
        return;
    }
    const Json* method = member(message, "method");
    const Json* id = member(message, "id");
    // A message with an id and a result or error but no method is a response, and is ignored.
    if (method == nullptr && id != nullptr &&
        (member(message, "result") != nullptr || member(message, "error") != nullptr))
        return; // a response: the server sends no requests that want one
    // A missing or non-string method, or an id neither integer nor string, is an invalid request;
    // the id is echoed only when it is valid.
    if (method == nullptr || !method->is_string() || (id != nullptr && !validId(*id))) {
        sendError(out, id != nullptr && validId(*id) ? *id : Json(), InvalidRequest,
                  "not a JSON-RPC request or notification");
        return;
    }
    const Json* given = member(message, "params");
    // Params that are not an object, array or null fail a request with InvalidParams; a
    // notification with them is dropped without a word.
    if (given != nullptr && !given->is_object() && !given->is_array() && !given->is_null()) {
        if (id != nullptr)
            sendError(out, *id, InvalidParams, "params must be an object or an array");
        return;
    }
    // Absent params read as an empty object, so lookups in it find nothing rather than fail.
    static const Json noParams = Json::object();
    const Json& params = given != nullptr ? *given : noParams;
    const std::string& name = method->get_ref<const std::string&>();
    if (id != nullptr)
        sendReply(out, *id, handleRequest(server, name, params));
    else
        handleNotification(server, name, params, out);
}

void handleFramingError(Server&, const std::string& reason, std::vector<std::string>& out) {
    // The id is null because no body was read to take one from.
    sendError(out, Json(), ParseError, "a message could not be read: " + reason);
}

void publishChanged(Server& server, std::vector<std::string>& out) {
    // Before initialize or after shutdown nothing is published.
    if (server.phase != ServerPhase::Running)
        return;
    for (auto& [uri, document] : server.documents) {
        // Only documents edited since their last publication are walked; annotations files are
        // skipped here, their findings going out with their definition file through
        // publishAnnotations.
        if (document.publishedEdit == document.edits || document.annotationsFile)
            continue;
        const DocumentAnalysis& analysis = analysisOf(document, server.documents);
        const DocumentView view{document, analysis, server.encoding};
        out.push_back(publishedDiagnostics(view, server.checksPage, Json(document.version),
                                           document.diagnosticWords));
        // Recorded after publishing, so the next batch skips the document until it is edited
        // again.
        document.publishedEdit = document.edits;
        publishAnnotations(server, document, analysis, out);
    }
}
