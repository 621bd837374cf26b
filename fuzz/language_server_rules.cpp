// The language server's rules, for the fuzz target: the input's bytes as a client's stream of
// messages, cut in pieces, get only JSON-RPC messages back; and the input as a definition file
// opened in an editor gets travix-check's findings as its diagnostics, at their places, answers
// to every request on any line, and quick fixes that each take a finding away and add none; and
// the input as the annotations file beside a definition file gets each of its findings as a
// diagnostic in that file, and answers to requests on both files.
#include "language_server_rules.h"

#include "../check/annotation_findings.h"
#include "../check/check_command.h"
#include "../lsp/document_store.h"
#include "../lsp/message_framing.h"
#include "../lsp/server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

using Json = nlohmann::json;

[[noreturn]] void broken(const char* rule, const std::string& detail) {
    std::fprintf(stderr, "\ntravix-lsp rule broken: %s\n----\n%s\n----\n", rule, detail.c_str());
    std::abort();
}

void require(bool holds, const char* rule, const std::string& detail) {
    if (!holds)
        broken(rule, detail);
}

const char* const Uri = "file:///fuzz/input.def";

// The protocol ends a line at "\r\n", "\n" or a lone "\r"; a TOML reader's error after a lone
// "\r" stands on the next line.
std::size_t protocolLineBreaks(const std::string& text) {
    std::size_t breaks = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (text[at] == '\n' ||
            (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')))
            ++breaks;
    return breaks;
}

std::vector<Json> handle(Server& server, const Json& message) {
    std::vector<std::string> out;
    handleMessage(server, message.dump(-1, ' ', false, Json::error_handler_t::replace), out);
    publishChanged(server, out);
    std::vector<Json> parsed;
    for (const std::string& text : out) {
        const Json reply = Json::parse(text, nullptr, false);
        require(!reply.is_discarded() && reply.is_object() && reply.value("jsonrpc", "") == "2.0",
                "the server writes JSON-RPC messages", text);
        parsed.push_back(reply);
    }
    return parsed;
}

Json request(Server& server, const char* method, Json params) {
    const std::vector<Json> replies =
        handle(server, Json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", method}, {"params", params}});
    require(replies.size() == 1 && replies[0].contains("result"),
            "a request on an open document gets one result", Json(replies).dump());
    return replies[0]["result"];
}

// The input's bytes as a stream of messages, in pieces whose sizes the bytes themselves give.
void readAsMessages(const std::string& input) {
    Server server = makeServer("file:///checks.md");
    MessageReader reader;
    std::size_t at = 0;
    while (at < input.size() && !server.exited) {
        const std::size_t piece = 1 + static_cast<unsigned char>(input[at]) % 64;
        const std::size_t length = std::min(piece, input.size() - at);
        feedBytes(reader, input.data() + at, length);
        at += length;
        std::vector<std::string> out;
        for (Frame frame = nextFrame(reader); frame.status != FrameStatus::NeedMore;
             frame = nextFrame(reader)) {
            if (frame.status == FrameStatus::Message)
                handleMessage(server, frame.body, out);
            else
                handleFramingError(server, frame.error, out);
        }
        publishChanged(server, out);
        for (const std::string& text : out) {
            const Json reply = Json::parse(text, nullptr, false);
            require(!reply.is_discarded() && reply.is_object(),
                    "the server writes JSON-RPC messages", text);
        }
    }
}

// The input with every byte that is not part of UTF-8 as '?': what an editor can send as text.
std::string asUtf8(const std::string& input) {
    std::string text = input;
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xc2 && lead < 0xe0 ? 2
                                   : lead >= 0xe0 && lead < 0xf0 ? 3
                                   : lead >= 0xf0 && lead < 0xf5 ? 4
                                                                 : 0;
        bool valid = length > 0 && at + length <= text.size();
        for (std::size_t i = 1; valid && i < length; ++i)
            valid = (static_cast<unsigned char>(text[at + i]) & 0xc0) == 0x80;
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
        if (valid && length == 3) {
            const unsigned char second = static_cast<unsigned char>(text[at + 1]);
            valid = !(lead == 0xe0 && second < 0xa0) && !(lead == 0xed && second >= 0xa0);
        }
        if (valid && length == 4) {
            const unsigned char second = static_cast<unsigned char>(text[at + 1]);
            valid = !(lead == 0xf0 && second < 0x90) && !(lead == 0xf4 && second >= 0x90);
        }
        if (!valid) {
            text[at] = '?';
            ++at;
        } else {
            at += length;
        }
    }
    return text;
}

std::string travixCheckJson(const std::string& path) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::string arguments[] = {"travix-check", "--format=json", "--", path};
    char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(),
                    arguments[3].data(), nullptr};
    runCheckCommand(4, argv, out, err);
    std::string text;
    std::rewind(out);
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, out)) > 0;)
        text.append(chunk, got);
    std::fclose(out);
    std::fclose(err);
    return text;
}

// The UTF-16 units of the bytes of travix's line `line` (from 1) before byte column `column`.
Json expectedStart(const std::string& text, std::uint64_t line, std::uint64_t column) {
    std::size_t start = 0;
    for (std::uint64_t i = 1; i < line; ++i) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            return Json();
        start = end + 1;
    }
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos)
        end = text.size();
    const std::size_t stop = std::min(end, start + static_cast<std::size_t>(column - 1));
    std::uint64_t units = 0;
    for (std::size_t at = start; at < stop; ++at) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        units += (byte & 0xc0) == 0x80 ? 0 : byte >= 0xf0 ? 2 : 1;
    }
    return Json{{"line", line - 1}, {"character", units}};
}

void checkDiagnostics(const std::string& text, const Json& diagnostics,
                      const std::string& checkJson) {
    const Json findings = Json::parse(checkJson, nullptr, false);
    require(findings.is_array(), "travix-check writes a JSON array", checkJson);
    Json shown = Json::array();
    for (const Json& diagnostic : diagnostics)
        if (diagnostic["severity"].get<int>() <= 2)
            shown.push_back(diagnostic);
    require(shown.size() == findings.size(), "the diagnostics are travix-check's findings",
            diagnostics.dump() + "\n---- travix-check:\n" + checkJson);
    // Where a lone CR ends a line for the editor but not for travix, the lines differ.
    bool loneCr = false;
    for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 1))
        loneCr = loneCr || at + 1 == text.size() || text[at + 1] != '\n';
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Json& finding = findings[i];
        const Json& diagnostic = shown[i];
        require(diagnostic["code"] == finding["check"] &&
                    diagnostic["message"] == finding["message"] &&
                    diagnostic["severity"].get<int>() == (finding["severity"] == "error" ? 1 : 2),
                "each diagnostic is its finding", diagnostic.dump() + "\n" + finding.dump());
        if (!loneCr)
            require(diagnostic["range"]["start"] ==
                        expectedStart(text, finding["line"].get<std::uint64_t>(),
                                      finding["column"].get<std::uint64_t>()),
                    "each diagnostic starts at its finding's place",
                    diagnostic.dump() + "\n" + finding.dump());
    }
}

// The diagnostics among the messages the server sent.
Json publishedDiagnostics(const std::vector<Json>& sent) {
    for (const Json& message : sent)
        if (message.value("method", "") == "textDocument/publishDiagnostics")
            return message["params"]["diagnostics"];
    broken("a changed document gets its diagnostics", Json(sent).dump());
}

// A server with `text` open, and the diagnostics it published for it.
Server openedWith(const std::string& text, Json& diagnostics) {
    Server server = makeServer("file:///checks.md");
    handle(server, Json{{"jsonrpc", "2.0"},
                        {"id", 0},
                        {"method", "initialize"},
                        {"params", {{"capabilities", Json::object()}}}});
    const Json item{{"uri", Uri}, {"languageId", "travix"}, {"version", 1}, {"text", text}};
    diagnostics = publishedDiagnostics(handle(server, Json{{"jsonrpc", "2.0"},
                                                           {"method", "textDocument/didOpen"},
                                                           {"params", {{"textDocument", item}}}}));
    return server;
}

std::map<std::string, int> countByCode(const Json& diagnostics) {
    std::map<std::string, int> counts;
    for (const Json& diagnostic : diagnostics)
        if (diagnostic.contains("code"))
            ++counts[diagnostic["code"].get<std::string>()];
    return counts;
}

// Applies the quick fix through the protocol's positions: its finding's check has fewer, none
// has more.
void checkQuickFix(const std::string& text, const Json& before, const Json& action) {
    Json opened;
    Server server = openedWith(text, opened);
    const Json& edit = action["edit"]["changes"][Uri][0];
    const Json fixed = publishedDiagnostics(handle(
        server, Json{{"jsonrpc", "2.0"},
                     {"method", "textDocument/didChange"},
                     {"params",
                      {{"textDocument", {{"uri", Uri}, {"version", 2}}},
                       {"contentChanges",
                        Json::array({{{"range", edit["range"]}, {"text", edit["newText"]}}})}}}}));
    const auto was = countByCode(before);
    const auto now = countByCode(fixed);
    const std::string code = action["diagnostics"][0]["code"];
    require(now.count(code) == 0 || now.at(code) < was.at(code),
            "a quick fix takes its finding away", action.dump() + "\n" + fixed.dump());
    for (const auto& [check, count] : now)
        require(was.count(check) != 0 && count <= was.at(check), "a quick fix adds no finding",
                action.dump() + "\n" + fixed.dump());
}

const char* const AnnotationsUri = "file:///fuzz/input.toml";

// A definition file with objects of each base type and nodes, for the input to annotate.
const std::string AnnotatedDefinitions = "acme = 555\nrouter = 5\nver = 2\nbld = 7\n"
                                         "sys.name = s, 1\nsys.uptime = q, 2\n"
                                         "if_table.if_entry.mtu = i, 3\nfan.alarm = c, 4\n";

// The input as the definition file's annotations file, open in the editor: one diagnostic a
// finding travix-check --annotations gives, in that file, within its text.
void checkAnnotationsFile(const std::string& text) {
    Json ignored;
    Server server = openedWith(AnnotatedDefinitions, ignored);
    const Json item{
        {"uri", AnnotationsUri}, {"languageId", "toml"}, {"version", 1}, {"text", text}};
    const std::vector<Json> sent = handle(server, Json{{"jsonrpc", "2.0"},
                                                       {"method", "textDocument/didOpen"},
                                                       {"params", {{"textDocument", item}}}});
    Json diagnostics;
    for (const Json& message : sent)
        if (message.value("method", "") == "textDocument/publishDiagnostics" &&
            message["params"]["uri"] == AnnotationsUri)
            diagnostics = message["params"]["diagnostics"];
    require(diagnostics.is_array(), "an annotations file gets its diagnostics", Json(sent).dump());

    const auto definitions = analyseText(AnnotatedDefinitions, "input.def", nullptr);
    Annotations annotations;
    std::vector<AnnotationFinding> findings;
    readAnnotations(text, annotations, findings);
    checkAnnotations(annotations, definitions->tree, findings);
    require(diagnostics.size() == findings.size(),
            "each finding of the annotations file is one diagnostic in it", diagnostics.dump());
    const std::size_t lines = protocolLineBreaks(text);
    for (const Json& diagnostic : diagnostics)
        require(diagnostic["range"]["start"]["line"].get<std::size_t>() <= lines,
                "an annotations file's diagnostic is within its text", diagnostic.dump());

    // Back from each table's line to its record, and from each record into its table.
    for (const auto* tables : {&annotations.objects, &annotations.nodes})
        for (const auto& [path, table] : *tables)
            request(server, "textDocument/definition",
                    Json{{"textDocument", {{"uri", AnnotationsUri}}},
                         {"position",
                          {{"line", table.place.line > 0 ? table.place.line - 1 : 0},
                           {"character", 0}}}});
    for (int line = 4; line < 8; ++line)
        for (const char* method : {"textDocument/hover", "textDocument/definition"})
            request(server, method,
                    Json{{"textDocument", {{"uri", Uri}}},
                         {"position", {{"line", line}, {"character", 5}}}});
}

} // namespace

void checkLanguageServer(const std::string& input, const std::string& definitionPath) {
    readAsMessages(input);

    const std::string text = asUtf8(input);
    checkAnnotationsFile(text);
    Json diagnostics;
    Server server = openedWith(text, diagnostics);
    if (text == input)
        checkDiagnostics(text, diagnostics, travixCheckJson(definitionPath));

    const Json document{{"uri", Uri}};
    request(server, "textDocument/documentSymbol", Json{{"textDocument", document}});
    // Requests on a few lines the input picks, at columns that fall before, in and after a
    // record's path: every one gets a result.
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    for (std::size_t pick = 0; pick < 4 && pick < input.size(); ++pick) {
        const std::size_t line = static_cast<unsigned char>(input[pick]) % (lines + 2);
        for (int character : {0, 5, 1000})
            for (const char* method :
                 {"textDocument/hover", "textDocument/definition", "textDocument/completion"})
                request(server, method,
                        Json{{"textDocument", document},
                             {"position", {{"line", line}, {"character", character}}}});
    }
    // Quick fixes for the first finding's line, as an editor asks for the line under the
    // cursor; each one offered is checked by a walk, so one line keeps the run quick.
    if (diagnostics.empty())
        return;
    const Json line = diagnostics[0]["range"]["start"]["line"];
    const Json actions = request(server, "textDocument/codeAction",
                                 Json{{"textDocument", document},
                                      {"range",
                                       {{"start", {{"line", line}, {"character", 0}}},
                                        {"end", {{"line", line}, {"character", 1000}}}}}});
    if (!actions.empty())
        checkQuickFix(text, diagnostics, actions[0]);
}
