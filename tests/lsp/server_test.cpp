// The server's dispatch, driven message by message as a client drives it: the protocol's errors
// for bad input, the life cycle, one walk for a burst of edits, and what each feature answers for
// small definition files.
#include "check/checks.h"
#include "lsp/document_store.h"
#include "lsp/document_uri.h"
#include "lsp/server.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// This is the definition document every session opens. Page is the base of each diagnostic's
// codeDescription link, to which "#" and the check's code are added.
const char* const Uri = "file:///work/defs/router.def";
const char* const Page = "file:///doc/checks.md";

const std::string Header = "acme = 555\nrouter = 5\nver = 2\nbld = 7\n";

// Each Session has a fresh Server, so tests share no documents or life-cycle state. Every helper
// runs one message through handleMessage and parses each output string as JSON.
struct Session {
    Server server = makeServer(Page);

    // This takes raw text, so malformed JSON can be sent as it stands.
    std::vector<Json> sendText(const std::string& body) {
        std::vector<std::string> out;
        handleMessage(server, body, out);
        return parsed(out);
    }
    // dump turns the message into text, which then goes the same way as sendText.
    std::vector<Json> send(const Json& message) { return sendText(message.dump()); }
    // A request carries an id and gets a reply, while notify builds the same message without one.
    std::vector<Json> request(int id, const char* method, Json params) {
        return send(Json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
    }
    std::vector<Json> notify(const char* method, Json params) {
        return send(Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
    }
    // Diagnostics are taken from publishChanged, apart from the replies to messages. In the burst
    // test, one call here does a single walk over many queued edits.
    std::vector<Json> publish() {
        std::vector<std::string> out;
        publishChanged(server, out);
        return parsed(out);
    }
    // Initialized, with `text` open; the client takes UTF-8 positions when `utf8`.
    void start(const std::string& text, bool utf8 = false) {
        // Listing utf-8 first asks for byte columns. Without it, the tests expect positions in
        // UTF-16 units, as their paired expectations show.
        Json capabilities = Json::object();
        if (utf8)
            capabilities["general"]["positionEncodings"] = Json::array({"utf-8", "utf-16"});
        // The replies to initialize and to the open are dropped, and tests read diagnostics
        // through publish.
        request(1, "initialize", Json{{"capabilities", capabilities}});
        notify("initialized", Json::object());
        notify("textDocument/didOpen",
               Json{{"textDocument",
                     {{"uri", Uri}, {"languageId", "travix"}, {"version", 1}, {"text", text}}}});
    }
    // Positions are a zero-based line and character, in the unit the session settled on.
    Json at(int line, int character, const std::string& uri = Uri) const {
        return Json{{"textDocument", {{"uri", uri}}},
                    {"position", {{"line", line}, {"character", character}}}};
    }
    // This opens a second document with the languageId toml, used for annotations files.
    void open(const std::string& uri, const std::string& text) {
        notify("textDocument/didOpen",
               Json{{"textDocument",
                     {{"uri", uri}, {"languageId", "toml"}, {"version", 1}, {"text", text}}}});
    }
    // A change with no range replaces the whole text.
    void replaceAll(const std::string& uri, int version, const std::string& text) {
        notify("textDocument/didChange",
               Json{{"textDocument", {{"uri", uri}, {"version", version}}},
                    {"contentChanges", Json::array({Json{{"text", text}}})}});
    }
    // The diagnostics published for each URI.
    std::map<std::string, Json> diagnosticsByUri() {
        // The map is keyed by URI, so a later message for the same URI replaces an earlier one.
        std::map<std::string, Json> byUri;
        for (const Json& message : publish())
            byUri[message["params"]["uri"]] = message["params"]["diagnostics"];
        return byUri;
    }
    // The result of the one reply a request gets.
    Json result(int id, const char* method, Json params) {
        // An error reply has no result, so it compares equal to a null Json. The count check
        // catches a missing or extra reply.
        const std::vector<Json> replies = request(id, method, std::move(params));
        EXPECT_EQ(replies.size(), 1u);
        return replies.empty() ? Json() : replies[0].value("result", Json());
    }
    // This expects exactly one published message, which holds for sessions with one open document.
    Json diagnostics() {
        const std::vector<Json> sent = publish();
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? Json() : sent[0]["params"]["diagnostics"];
    }

    // Json::parse throws on any output that is not JSON, and the throw fails the test.
    static std::vector<Json> parsed(const std::vector<std::string>& out) {
        std::vector<Json> messages;
        for (const std::string& text : out)
            messages.push_back(Json::parse(text));
        return messages;
    }
};

// This returns 0 when there is not exactly one reply or the reply carries no error. That is also
// the code the cases use for "no reply expected".
int errorCode(const std::vector<Json>& replies) {
    if (replies.size() != 1 || !replies[0].contains("error"))
        return 0;
    return replies[0]["error"]["code"].get<int>();
}

// The codes are the JSON-RPC and LSP ones: -32700 parse error, -32600 invalid request, -32601
// method not found, -32602 invalid params and -32002 server not initialized. The reply's id is
// null when no usable id can be read, as with bad JSON, an array, a number or an object id.
TEST(LanguageServer, BadInputGetsJsonRpcErrorsNeverACrash) {
    const struct {
        const char* about;
        std::string body;
        bool initialized;
        int code; // 0: no reply at all
        Json id;  // of the error reply
    } cases[] = {
        {"a request before initialize", R"({"jsonrpc":"2.0","id":4,"method":"shutdown"})", false,
         -32002, 4},
        {"a notification before initialize", R"({"jsonrpc":"2.0","method":"textDocument/didOpen"})",
         false, 0, nullptr},
        {"bad JSON", R"({"jsonrpc":"2.0","id":4,"meth)", true, -32700, nullptr},
        {"not UTF-8", "{\"jsonrpc\":\"2.0\",\"id\":4,\"method\":\"\xff\"}", true, -32700, nullptr},
        {"an array", R"([{"jsonrpc":"2.0","id":4,"method":"shutdown"}])", true, -32600, nullptr},
        {"a number", "42", true, -32600, nullptr},
        {"no method", R"({"jsonrpc":"2.0","id":4})", true, -32600, 4},
        {"a method that is no string", R"({"jsonrpc":"2.0","id":4,"method":7})", true, -32600, 4},
        {"an id that is an object", R"({"jsonrpc":"2.0","id":{},"method":"x"})", true, -32600,
         nullptr},
        {"params that are a string", R"({"jsonrpc":"2.0","id":"a","method":"x","params":"p"})",
         true, -32602, "a"},
        {"an unknown method", R"({"jsonrpc":"2.0","id":"a","method":"workspace/nothing"})", true,
         -32601, "a"},
        {"an unknown notification", R"({"jsonrpc":"2.0","method":"$/nothing"})", true, 0, nullptr},
        {"a response to nothing", R"({"jsonrpc":"2.0","id":9,"result":null})", true, 0, nullptr},
        {"initialize again", R"({"jsonrpc":"2.0","id":4,"method":"initialize","params":{}})", true,
         -32600, 4},
        {"hover on a document not open",
         R"({"jsonrpc":"2.0","id":4,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///x"},"position":{"line":0,"character":0}}})",
         true, -32602, 4},
        {"hover without a position",
         R"({"jsonrpc":"2.0","id":4,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///work/defs/router.def"}}})",
         true, -32602, 4},
        {"hover at a negative line",
         R"({"jsonrpc":"2.0","id":4,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///work/defs/router.def"},"position":{"line":-1,"character":"0"}}})",
         true, -32602, 4},
        {"code actions without a range",
         R"({"jsonrpc":"2.0","id":4,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///work/defs/router.def"}}})",
         true, -32602, 4},
    };
    // Each case gets its own session, and initialized ones have Header open, so requests on Uri
    // reach real text.
    for (const auto& c : cases) {
        Session session;
        if (c.initialized)
            session.start(Header);
        const std::vector<Json> replies = session.sendText(c.body);
        // Notifications and responses are answered with nothing, even when they are unknown or
        // arrive too early.
        if (c.code == 0) {
            EXPECT_TRUE(replies.empty()) << c.about;
            continue;
        }
        EXPECT_EQ(errorCode(replies), c.code) << c.about;
        // The id is compared only when some reply came back, since a missing reply has already
        // failed the errorCode check.
        if (!replies.empty()) {
            EXPECT_EQ(replies[0]["id"], c.id) << c.about;
        }
    }
}

// A notification can get no error reply, so each bad one must produce exactly one
// window/logMessage and leave the open text untouched.
TEST(LanguageServer, BadNotificationsAreLoggedAndTheDocumentKept) {
    Session session;
    session.start(Header + "sys.name = s, 1\n");
    session.publish();
    // The bad notifications are a ranged edit with an empty start, an edit to a URI that was never
    // opened, and an open whose URI is a number.
    const char* const bad[] = {
        R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///work/defs/router.def"},"contentChanges":[{"range":{"start":{}},"text":"x"}]}})",
        R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///not/open"},"contentChanges":[]}})",
        R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":7}}})",
    };
    for (const char* body : bad) {
        const std::vector<Json> sent = session.sendText(body);
        ASSERT_EQ(sent.size(), 1u) << body;
        EXPECT_EQ(sent[0]["method"], "window/logMessage") << body;
    }
    // Position 4:5 lies in 'name' of sys.name, and its OID shows the record still in place after
    // the bad edits.
    const Json hover = session.result(2, "textDocument/hover", session.at(4, 5));
    EXPECT_NE(hover.dump().find("1.3.6.1.4.1.555.5.2.7.1.1"), std::string::npos) << hover;
}

// After shutdown, requests are refused with -32600, and exit then ends with status 0. Exit without
// shutdown ends with status 1.
TEST(LanguageServer, ExitEndsWithStatusZeroOnlyAfterShutdown) {
    Session clean;
    clean.start(Header);
    EXPECT_EQ(clean.result(2, "shutdown", nullptr), Json());
    EXPECT_EQ(errorCode(clean.request(3, "textDocument/hover", clean.at(0, 0))), -32600);
    clean.notify("exit", nullptr);
    EXPECT_TRUE(clean.server.exited);
    EXPECT_EQ(clean.server.exitStatus, 0);

    Session abrupt;
    abrupt.start(Header);
    abrupt.notify("exit", nullptr);
    EXPECT_TRUE(abrupt.server.exited);
    EXPECT_EQ(abrupt.server.exitStatus, 1);
}

// 59 ranged inserts and one full replacement, all sent before any publish, must yield one
// diagnostics message for the last version, made by one walk.
TEST(LanguageServer, ABurstOfChangesIsWalkedAndAnsweredOnceForTheLastText) {
    Session session;
    session.start(Header);
    std::string text = Header;
    for (int version = 2; version <= 60; ++version) {
        const std::string record =
            "sys.n" + std::to_string(version) + " = s, " + std::to_string(version) + "\n";
        const int line = version + 2;
        session.notify(
            "textDocument/didChange",
            Json{{"textDocument", {{"uri", Uri}, {"version", version}}},
                 {"contentChanges", Json::array({{{"range",
                                                   {{"start", {{"line", line}, {"character", 0}}},
                                                    {"end", {{"line", line}, {"character", 0}}}}},
                                                  {"text", record}}})}});
        text += record;
    }
    // The last edit makes a repeat of the first record's name.
    session.notify("textDocument/didChange",
                   Json{{"textDocument", {{"uri", Uri}, {"version", 61}}},
                        {"contentChanges", Json::array({{{"text", text + "sys.n2 = s, 99\n"}}})}});
    const std::vector<Json> sent = session.publish();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"]["version"], 61);
    ASSERT_EQ(sent[0]["params"]["diagnostics"].size(), 1u);
    EXPECT_EQ(sent[0]["params"]["diagnostics"][0]["code"], "duplicate-name");
    EXPECT_EQ(sent[0]["params"]["diagnostics"][0]["range"]["start"]["line"], 63);
    // walks counts the walks over the document, and all 60 edits together cost one.
    EXPECT_EQ(session.server.documents.at(Uri).walks, 1u);
    EXPECT_TRUE(session.publish().empty()) << "nothing changed since";
}

// Findings with every part the protocol carries, in UTF-16 and in UTF-8 columns.
TEST(LanguageServer, DiagnosticsAreTheFindingsAtTheirPlaces) {
    const std::string text =
        Header + "sys.name = s, 1\nsys.d\xc3\xa9_x. = s, 2\nsys.name = s, 3\nfan.speed = q, 4\n";
    for (bool utf8 : {false, true}) {
        Session session;
        session.start(text, utf8);
        const Json diagnostics = session.diagnostics();
        ASSERT_EQ(diagnostics.size(), 4u) << diagnostics;
        // In "sys.dé_x." the é is character 5 in either unit. The final dot is UTF-16 unit 8 but
        // byte 9, because é takes two bytes. In "fan.speed = q, 4" the q is at 12. Severity 1 is
        // an error and 2 a warning.
        const struct {
            const char* code;
            int severity;
            int line;
            int character; // UTF-16
            int utf8Character;
        } expected[] = {
            {"invalid-character", 1, 5, 5, 5},
            {"hyphen-name", 1, 5, 8, 9},
            {"duplicate-name", 1, 6, 0, 0},
            {"counter64", 2, 7, 12, 12},
        };
        for (std::size_t i = 0; i < 4; ++i) {
            const Json& d = diagnostics[i];
            EXPECT_EQ(d["code"], expected[i].code);
            EXPECT_EQ(d["severity"], expected[i].severity);
            EXPECT_EQ(d["source"], "travix-check");
            EXPECT_EQ(d["codeDescription"]["href"], std::string(Page) + "#" + expected[i].code);
            EXPECT_EQ(d["range"]["start"]["line"], expected[i].line) << d;
            EXPECT_EQ(d["range"]["start"]["character"],
                      utf8 ? expected[i].utf8Character : expected[i].character)
                << d;
        }
        const Json& repeat = diagnostics[2];
        EXPECT_NE(repeat["message"].get<std::string>().find("first at line 5"), std::string::npos);
        ASSERT_EQ(repeat["relatedInformation"].size(), 1u);
        EXPECT_EQ(repeat["relatedInformation"][0]["location"]["uri"], Uri);
        EXPECT_EQ(repeat["relatedInformation"][0]["location"]["range"]["start"]["line"], 4);
        EXPECT_EQ(repeat["relatedInformation"][0]["message"],
                  "object 'sys-name' is first defined here");

        // A line before the header moves every finding down one line: what they say is kept
        // from the last diagnostics where it is the same, where they stand is new.
        session.notify(
            "textDocument/didChange",
            Json{{"textDocument", {{"uri", Uri}, {"version", 2}}},
                 {"contentChanges", Json::array({{{"range",
                                                   {{"start", {{"line", 0}, {"character", 0}}},
                                                    {"end", {{"line", 0}, {"character", 0}}}}},
                                                  {"text", "# a comment\n"}}})}});
        // The expected result is the first diagnostics with each start and end line moved down by
        // one, related locations included.
        Json moved = diagnostics;
        const auto down = [](Json& range) {
            for (const char* end : {"start", "end"})
                range[end]["line"] = range[end]["line"].get<int>() + 1;
        };
        for (Json& d : moved) {
            down(d["range"]);
            if (d.contains("relatedInformation"))
                for (Json& related : d["relatedInformation"])
                    down(related["location"]["range"]);
        }
        moved[2]["message"] =
            std::string(moved[2]["message"])
                .replace(moved[2]["message"].get<std::string>().find("line 5"), 6, "line 6");
        // The diagnostics are compared whole, so any other field that changed would fail the test.
        EXPECT_EQ(session.diagnostics(), moved);
    }
}

TEST(LanguageServer, HoverShowsTheOidAndTheNamesOfTheRecord) {
    Session session;
    session.start(Header + "if_table.if_entry.in_octets = q, 16\nsys.name = s, 1\n");
    // 4:20 is inside 'in_octets'. Its hover lists the OID, the hyphenated and camel-case names,
    // and the q type in both spellings.
    const std::string object =
        session.result(2, "textDocument/hover", session.at(4, 20))["contents"]["value"];
    for (const char* part : {"`1.3.6.1.4.1.555.5.2.7.1.1.1`", "`if-table-if-entry-in-octets`",
                             "`COUNTER64`", "`ifTableIfEntryInOctets`", "`Counter64`"})
        EXPECT_NE(object.find(part), std::string::npos) << part << " in " << object;
    // On a node's component of the path: the node.
    const std::string node =
        session.result(3, "textDocument/hover", session.at(4, 10))["contents"]["value"];
    // 4:10 falls on 'if_entry', so the hover names the node by its path up to there and shows its
    // shorter OID.
    EXPECT_NE(node.find("**node** `if_table.if_entry`"), std::string::npos) << node;
    EXPECT_NE(node.find("`1.3.6.1.4.1.555.5.2.7.1.1`"), std::string::npos) << node;
    // 1:0 is on the header's 'router' line, which shows the OID built from the first two header
    // lines.
    const std::string header =
        session.result(4, "textDocument/hover", session.at(1, 0))["contents"]["value"];
    EXPECT_NE(header.find("`1.3.6.1.4.1.555.5`"), std::string::npos) << header;
    EXPECT_EQ(session.result(5, "textDocument/hover", session.at(9, 0)), Json());
}

TEST(LanguageServer, DefinitionLeadsFromARepeatToTheFirstAndFromAPathToItsNode) {
    Session session;
    session.start(Header + "sys.name = s, 1\nsys.descr = s, 2\nsys.name = s, 3\n");
    // 6:5 is in the repeated sys.name and leads to the first one, where columns 0 to 8 span
    // 'sys.name'.
    const Json repeat = session.result(2, "textDocument/definition", session.at(6, 5));
    EXPECT_EQ(repeat["uri"], Uri);
    EXPECT_EQ(repeat["range"]["start"], (Json{{"line", 4}, {"character", 0}}));
    EXPECT_EQ(repeat["range"]["end"], (Json{{"line", 4}, {"character", 8}}));
    // 5:1 is in 'sys' of sys.descr. The node's definition is where it first appears, 'sys' at 4:0
    // to 4:3.
    const Json node = session.result(3, "textDocument/definition", session.at(5, 1));
    EXPECT_EQ(node["range"]["start"], (Json{{"line", 4}, {"character", 0}}));
    EXPECT_EQ(node["range"]["end"], (Json{{"line", 4}, {"character", 3}}));
    // The header's first line has no definition, so the result is null.
    EXPECT_EQ(session.result(4, "textDocument/definition", session.at(0, 0)), Json());
}

TEST(LanguageServer, TheOutlineIsTheOidTree) {
    Session session;
    session.start(Header + "sys.name = s, 1\nsys.descr = s, 2\nfan.count = i, 3\n");
    const Json symbols =
        session.result(2, "textDocument/documentSymbol", Json{{"textDocument", {{"uri", Uri}}}});
    ASSERT_EQ(symbols.size(), 1u);
    const Json* at = &symbols[0];
    for (const char* name : {"acme", "router", "ver", "bld"}) {
        EXPECT_EQ((*at)["name"], name);
        EXPECT_EQ((*at)["range"]["end"]["line"], 6) << "the subtree's last record";
        if (std::string(name) != "bld")
            at = &(*at)["children"][0];
    }
    const Json& build = *at;
    ASSERT_EQ(build["children"].size(), 2u);
    EXPECT_EQ(build["children"][0]["name"], "sys");
    EXPECT_EQ(build["children"][0]["detail"], "1.3.6.1.4.1.555.5.2.7.1");
    EXPECT_EQ(build["children"][0]["range"]["end"]["line"], 5);
    EXPECT_EQ(build["children"][0]["children"][1]["name"], "descr");
    EXPECT_EQ(build["children"][0]["children"][1]["detail"],
              "1.3.6.1.4.1.555.5.2.7.1.2  OCTET STRING");
    EXPECT_EQ(build["children"][1]["children"][0]["name"], "count");
}

// Each quick fix, applied, leaves a file without the finding and with no new one.
TEST(LanguageServer, QuickFixesLeaveFilesTheCheckerPasses) {
    // Each case holds records with one finding, paired with the text expected once its single edit
    // is applied.
    const struct {
        const char* records;
        const char* fixed;
    } cases[] = {
        {"sys.name = s, 1\n\nsys.descr = s, 2\n", "sys.name = s, 1\nsys.descr = s, 2\n"},
        {"Sys.name = s, 1\n", "sys.name = s, 1\n"},
        {"g__h = i, 1\n", "g_h = i, 1\n"},
        {"a..b = i, 1\n", "a.b = i, 1\n"},
        {"k._m = i, 1\n", "k.m = i, 1\n"},
        {"fan_ = i, 1\n", "fan = i, 1\n"},
        {"d. = i, 1\n", "d = i, 1\n"},
    };
    for (const auto& c : cases) {
        Session session;
        session.start(Header + c.records);
        // The range spans the whole text and the context lists no diagnostics, so the action
        // offered comes from the server's own findings.
        const Json actions = session.result(2, "textDocument/codeAction",
                                            Json{{"textDocument", {{"uri", Uri}}},
                                                 {"range",
                                                  {{"start", {{"line", 0}, {"character", 0}}},
                                                   {"end", {{"line", 9}, {"character", 0}}}}},
                                                 {"context", {{"diagnostics", Json::array()}}}});
        ASSERT_EQ(actions.size(), 1u) << c.records << actions;
        EXPECT_EQ(actions[0]["kind"], "quickfix");
        const Json& edits = actions[0]["edit"]["changes"][Uri];
        ASSERT_EQ(edits.size(), 1u);
        // The edit is sent back as a ranged change, the way a client would apply it. The result is
        // then checked as text and by a fresh walk that must find nothing.
        session.notify("textDocument/didChange",
                       Json{{"textDocument", {{"uri", Uri}, {"version", 2}}},
                            {"contentChanges", Json::array({{{"range", edits[0]["range"]},
                                                             {"text", edits[0]["newText"]}}})}});
        EXPECT_EQ(session.server.documents.at(Uri).text, Header + c.fixed);
        EXPECT_EQ(session.diagnostics(), Json::array()) << c.records;
    }
    // The header number, too.
    Session numbers;
    numbers.start("acme = 41,732\nrouter = 5\nver = 2\nbld = 7\nsys.name = s, 1\n");
    const Json actions = numbers.result(2, "textDocument/codeAction",
                                        Json{{"textDocument", {{"uri", Uri}}},
                                             {"range",
                                              {{"start", {{"line", 0}, {"character", 0}}},
                                               {"end", {{"line", 0}, {"character", 3}}}}}});
    ASSERT_EQ(actions.size(), 1u) << actions;
    EXPECT_EQ(actions[0]["edit"]["changes"][Uri][0]["newText"], "41732");
}

TEST(LanguageServer, NoFixIsOfferedWhereItIsNotCertain) {
    Session session;
    // Lower-casing 'Sys' would make it repeat the node 'sys': the walk sees it and no fix is
    // offered. A number with a stray text has no single meaning.
    session.start("acme = 7 8\nrouter = 5\nver = 2\nbld = 7\nsys.name = s, 1\nfan.x = i, 2\n"
                  "Sys.descr = s, 3\n");
    // Even over the whole text, the answer is an empty array rather than null.
    const Json actions = session.result(2, "textDocument/codeAction",
                                        Json{{"textDocument", {{"uri", Uri}}},
                                             {"range",
                                              {{"start", {{"line", 0}, {"character", 0}}},
                                               {"end", {{"line", 9}, {"character", 0}}}}}});
    EXPECT_EQ(actions, Json::array());
}

TEST(LanguageServer, CompletionOffersTypeLettersAndPlacedPaths) {
    Session session;
    session.start(Header + "if_table.if_entry.index = i, 1\nsys.name = s, 2\n\n");
    // 5:11 is on the type letter of "sys.name = s, 2". Six letters are offered, and the sixth is q
    // with its SYNTAX and strict-module names.
    const Json letters = session.result(2, "textDocument/completion", session.at(5, 11));
    ASSERT_EQ(letters["items"].size(), 6u) << letters;
    EXPECT_EQ(letters["items"][5]["label"], "q");
    EXPECT_EQ(letters["items"][5]["detail"], "SYNTAX COUNTER64; strict module: Counter64");
    const Json paths = session.result(3, "textDocument/completion", session.at(6, 0));
    std::vector<std::string> labels;
    for (const Json& item : paths["items"])
        labels.push_back(item["label"]);
    EXPECT_EQ(labels, (std::vector<std::string>{"if_table.", "if_table.if_entry.", "sys."}));
    // In the header, nothing.
    EXPECT_EQ(session.result(4, "textDocument/completion", session.at(1, 9))["items"],
              Json::array());
}

// Every diagnostic links to its check's row on the checks page: each row is an anchor there.
TEST(LanguageServer, EveryCheckHasTheAnchorItsDiagnosticsLinkTo) {
    // TRAVIX_CHECKS_PAGE_FILE is a macro naming the page's file. A file that fails to open reads
    // as empty, and every check then fails here.
    std::ifstream page(TRAVIX_CHECKS_PAGE_FILE);
    std::stringstream text;
    text << page.rdbuf();
    // Checks holds TravixCheckCount entries, and each needs an anchor of the form <a
    // id="name"></a> with its exact name.
    for (std::size_t i = 0; i < TravixCheckCount; ++i) {
        const std::string anchor = std::string("<a id=\"") + Checks[i].name + "\"></a>";
        EXPECT_NE(text.str().find(anchor), std::string::npos) << Checks[i].name;
    }
}

// Where the client names a released file, released OIDs must keep their meaning: the findings
// of travix-check --baseline, their notes at the released definitions.
TEST(LanguageServer, ABaselineHoldsTheDocumentToItsReleasedOids) {
    // The released file lists sys.name, then sys.descr. The open text swaps them, so each record's
    // OID changes and each released OID now belongs to the other record.
    const std::string released = testing::TempDir() + "lsp-released.def";
    std::FILE* file = std::fopen(released.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::string text = Header + "sys.name = s, 1\nsys.descr = s, 2\n";
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);

    Session session;
    // initialize names the released file in initializationOptions. No initialized notification
    // follows, and the open is still walked.
    session.request(1, "initialize",
                    Json{{"capabilities", Json::object()},
                         {"initializationOptions", {{"baseline", released}}}});
    session.notify("textDocument/didOpen",
                   Json{{"textDocument",
                         {{"uri", Uri},
                          {"languageId", "travix"},
                          {"version", 1},
                          {"text", Header + "sys.descr = s, 2\nsys.name = s, 1\n"}}}});
    // As travix-check --baseline says: each record's OID changed, and each released OID given
    // to the other record, with a note at its released definition.
    const Json diagnostics = session.diagnostics();
    // Each oid-reused finding points to the released file, by the URI that uriOfPath gives for its
    // path.
    std::vector<std::string> codes;
    for (const Json& d : diagnostics) {
        codes.push_back(d["code"]);
        if (d["code"] == "oid-reused") {
            ASSERT_TRUE(d.contains("relatedInformation")) << d;
            EXPECT_EQ(d["relatedInformation"][0]["location"]["uri"], uriOfPath(released)) << d;
        }
    }
    EXPECT_EQ(codes,
              (std::vector<std::string>{"oid-changed", "oid-reused", "oid-changed", "oid-reused"}));

    // A baseline that cannot be read makes initialize fail with -32602, and so does the name "-".
    const Json unreadable{{"capabilities", Json::object()},
                          {"initializationOptions", {{"baseline", released + ".missing"}}}};
    Session refused;
    EXPECT_EQ(errorCode(refused.request(1, "initialize", unreadable)), -32602);
    Session input;
    EXPECT_EQ(errorCode(input.request(1, "initialize",
                                      Json{{"capabilities", Json::object()},
                                           {"initializationOptions", {{"baseline", "-"}}}})),
              -32602);
    std::remove(released.c_str());
}

// The annotations file beside the definition file, by its name: router.toml for router.def.
const char* const AnnotationsUri = "file:///work/defs/router.toml";

const std::string AnnotatedRecords = "sys.name = s, 1\nsys.state = i, 2\n";

// A label in two bytes before a finding on its line: the reader counts characters, the
// protocol UTF-16 units or bytes.
const std::string FaultyAnnotations = "[objects.\"sys.name\"]\n"
                                      "description = \"The name.\"\n"
                                      "units = \"chars\"\n"
                                      "\n"
                                      "[objects.\"sys.state\"]\n"
                                      "enum = { \"\xc3\xa9\" = 1, up = \"x\" }\n"
                                      "[objects.\"sys.nme\"]\n"
                                      "description = \"x\"\n";

// Place is an expected finding: its code and its zero-based start.
struct Place {
    const char* code;
    int line;
    int character;
};

// Diagnostics must match in count and order, and each must be an error linked to its check's row
// on Page.
void expectPlaces(const Json& diagnostics, const std::vector<Place>& places) {
    ASSERT_EQ(diagnostics.size(), places.size()) << diagnostics;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Json& d = diagnostics[i];
        EXPECT_EQ(d["code"], places[i].code) << d;
        EXPECT_EQ(d["codeDescription"]["href"], std::string(Page) + "#" + places[i].code) << d;
        EXPECT_EQ(d["severity"], 1) << d;
        EXPECT_EQ(d["range"]["start"],
                  (Json{{"line", places[i].line}, {"character", places[i].character}}))
            << d;
    }
}

// travix-check --annotations' findings, in the annotations file, at its places (travix-check
// says 6:24 and 7:10), and sent anew when either file changes.
TEST(LanguageServer, TheAnnotationsFindingsShowInTheirFileWhenEitherChanges) {
    for (const bool utf8 : {false, true}) {
        Session session;
        session.start(Header + AnnotatedRecords, utf8);
        session.open(AnnotationsUri, FaultyAnnotations);
        // Both documents get a message, the definition file's holding an empty list.
        std::map<std::string, Json> sent = session.diagnosticsByUri();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[Uri], Json::array());
        expectPlaces(sent[AnnotationsUri],
                     {{"annotation-value", 5, utf8 ? 24 : 23}, {"annotation-path", 6, 9}});

        // Fixed in the editor, not yet saved: the client's text wins.
        std::string fixed = FaultyAnnotations;
        // The 18 bytes replaced are the inside of the enum, with é counting as two. The last
        // table, now a repeat of sys.name, is cut off to the end.
        fixed.replace(fixed.find("\"\xc3\xa9\" = 1, up = \"x\""), 18, "down = 1, up = 2");
        fixed.replace(fixed.find("sys.nme"), 7, "sys.name");
        fixed.erase(fixed.rfind("[objects"));
        session.replaceAll(AnnotationsUri, 2, fixed);
        sent = session.diagnosticsByUri();
        EXPECT_EQ(sent[AnnotationsUri], Json::array());
        EXPECT_EQ(sent[Uri], Json::array());

        // The definition file loses a record the annotations name.
        session.replaceAll(Uri, 2, Header + "sys.name = s, 1\n");
        sent = session.diagnosticsByUri();
        expectPlaces(sent[AnnotationsUri], {{"annotation-path", 4, 9}});

        // Closed, the file is read from the disk, where it is not: its findings are cleared.
        session.notify("textDocument/didClose", Json{{"textDocument", {{"uri", AnnotationsUri}}}});
        // The definition file gets a message again as well.
        sent = session.diagnosticsByUri();
        EXPECT_EQ(sent[AnnotationsUri], Json::array());
        EXPECT_EQ(sent.count(Uri), 1u);
    }
}

TEST(LanguageServer, HoverAndDefinitionGoBetweenARecordAndItsAnnotations) {
    Session session;
    session.start(Header + AnnotatedRecords);
    session.open(AnnotationsUri, "[nodes.\"sys\"]\ndescription = \"The system.\"\n\n" +
                                     FaultyAnnotations.substr(0, FaultyAnnotations.find("\n\n")) +
                                     "\nsyntax = \"DisplayString\"\naccess = \"read-write\"\n");
    // 4:6 is in 'name' of sys.name, and its hover joins the record's own text with each annotation
    // field.
    const std::string hover =
        session.result(2, "textDocument/hover", session.at(4, 6))["contents"]["value"];
    for (const char* part : {"The name.", "SYNTAX `DisplayString`", "UNITS `chars`",
                             "MAX-ACCESS `read-write`", "`sysName`"})
        EXPECT_NE(hover.find(part), std::string::npos) << part << " in " << hover;
    // 4:1 is on 'sys', whose hover draws on the node table's description.
    EXPECT_NE(session.result(3, "textDocument/hover", session.at(4, 1))["contents"]["value"]
                  .get<std::string>()
                  .find("The system."),
              std::string::npos);
    // No annotation: the record's own hover, nothing more.
    const std::string plain =
        session.result(4, "textDocument/hover", session.at(5, 6))["contents"]["value"];
    // sys.state has no table, so its hover has no annotations part.
    EXPECT_EQ(plain.find("annotations"), std::string::npos) << plain;

    // From the record's object and from its node to their tables...
    const Json object = session.result(5, "textDocument/definition", session.at(4, 6));
    EXPECT_EQ(object["uri"], AnnotationsUri);
    EXPECT_EQ(object["range"]["start"], (Json{{"line", 3}, {"character", 9}}));
    EXPECT_EQ(object["range"]["end"], (Json{{"line", 3}, {"character", 19}}));
    // The node table's quoted key starts at column 7 of [nodes."sys"].
    const Json node = session.result(6, "textDocument/definition", session.at(4, 1));
    EXPECT_EQ(node["uri"], AnnotationsUri);
    EXPECT_EQ(node["range"]["start"], (Json{{"line", 0}, {"character", 7}}));
    // ...where the node was placed earlier, to that record, as before.
    EXPECT_EQ(session.result(7, "textDocument/definition", session.at(5, 1))["uri"], Uri);
    // ...and back from each table's header to its record.
    const Json back =
        session.result(8, "textDocument/definition", session.at(3, 12, AnnotationsUri));
    EXPECT_EQ(back["uri"], Uri);
    EXPECT_EQ(back["range"]["start"], (Json{{"line", 4}, {"character", 0}}));
    EXPECT_EQ(back["range"]["end"], (Json{{"line", 4}, {"character", 8}}));
    // 0:3 is in 'nodes', still on the node table's header line, and leads to 'sys' where it was
    // first placed.
    const Json backToNode =
        session.result(9, "textDocument/definition", session.at(0, 3, AnnotationsUri));
    EXPECT_EQ(backToNode["range"]["start"], (Json{{"line", 4}, {"character", 0}}));
    EXPECT_EQ(backToNode["range"]["end"], (Json{{"line", 4}, {"character", 3}}));
    // Inside a table, and the requests that do not apply to an annotations file: nothing.
    EXPECT_EQ(session.result(10, "textDocument/definition", session.at(4, 3, AnnotationsUri)),
              Json());
    EXPECT_EQ(session.result(11, "textDocument/hover", session.at(3, 3, AnnotationsUri)), Json());
}

// Not open in the editor, the annotations file is read from the disk beside the definitions.
TEST(LanguageServer, TheAnnotationsFileIsFoundOnTheDiskBesideTheDefinitionFile) {
    // Both files use the test's temporary folder. Only the .toml is written to disk, while the
    // .def text comes from the client.
    const std::string folder = testing::TempDir();
    const std::string annotations = folder + "lsp-annotated.toml";
    std::FILE* file = std::fopen(annotations.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(FaultyAnnotations.data(), 1, FaultyAnnotations.size(), file);
    std::fclose(file);

    Session session;
    // No positionEncodings are offered, so columns are UTF-16 and the value finding stays at 23.
    session.request(1, "initialize", Json{{"capabilities", Json::object()}});
    const std::string uri = uriOfPath(folder + "lsp-annotated.def");
    session.open(uri, Header + AnnotatedRecords);
    std::map<std::string, Json> sent = session.diagnosticsByUri();
    // The annotations file is found from the .def's name with .toml, and its findings are
    // published under the URI made from its path.
    const std::string annotationsUri = uriOfPath(annotations);
    ASSERT_EQ(sent.count(annotationsUri), 1u);
    expectPlaces(sent[annotationsUri], {{"annotation-value", 5, 23}, {"annotation-path", 6, 9}});
    const std::string hover =
        session.result(2, "textDocument/hover", session.at(4, 6, uri))["contents"]["value"];
    // The hover takes the description from the file on disk.
    EXPECT_NE(hover.find("The name."), std::string::npos) << hover;
    // Closing the definition file clears both files' diagnostics.
    session.notify("textDocument/didClose", Json{{"textDocument", {{"uri", uri}}}});
    // The annotations file is removed once the session is done with it.
    std::remove(annotations.c_str());
}

} // namespace
