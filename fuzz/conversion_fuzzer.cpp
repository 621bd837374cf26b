// Fuzz target for the whole conversion: arbitrary bytes become the definition file, the run goes
// in process, and what it leaves on the console and in the MIB file must keep the module's rules
// whatever the input. A broken rule aborts with a description, which the fuzzer reports as a crash.
//
// Besides these rules, the console and the MIB file must equal what a plain second rendering of
// the conversion rules (reference_model.cpp) makes of the same input, and travix-check must read
// the input to its end and report an error wherever travix reports a problem. travix-dump either
// refuses the input with findings or lists every node and object of travix's MIB at the same OID,
// under the name travix gives it made into one word, and writes every other form without fault;
// its C header for the agent has every object at travix's OID, in OID order, or is refused only
// for records that share a number.
//
// The same bytes, read as an annotations file against the tree the input places, give findings
// only, each on a line of the file, and never a crash. With an annotations file that gives every
// object bounds, named numbers and a default, the header states them in each object's row. The
// page, given an annotations file (those bytes, or one that annotates every object the input
// places), gives what travix-check and travix-dump give with --annotations, and its tree shows
// the annotated objects' clauses.
//
// Each input is converted three times: twice into a fresh MIB file (the two runs must agree byte
// for byte, so nothing survives from one run into the next) and once with the MIB path naming the
// definition file itself, by its own path, a symlink or a hard link (the file must stay intact).
#include "../check/annotation_findings.h"
#include "../check/baseline_readers.h"
#include "../check/check_command.h"
#include "../check/definition_check.h"
#include "../check/json_text.h"
#include "../driver/conversion.h"
#include "../dump/descriptors.h"
#include "../dump/dump_command.h"
#include "../mib/ascii_names.h"
#include "../web/engine/page_run.h"
#include "language_server_rules.h"
#include "reference_model.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

#ifdef _WIN32
// Each MIB line reaches the disk with the text line end, CR LF; and a symbolic link takes a
// privilege that ordinary users lack, so the symlink spelling is tried only where one was made.
constexpr char MibLineEnd[] = "\r\n";
constexpr bool SymlinksNeedPrivilege = true;
#else
constexpr char MibLineEnd[] = "\n";
constexpr bool SymlinksNeedPrivilege = false;
#endif

// Shows control and non-ASCII bytes, so a report of a broken rule is readable.
std::string escaped(const std::string& bytes) {
    std::string shown;
    for (unsigned char c : bytes) {
        if (c == '\n') {
            shown += "\\n\n";
        } else if (c == '\\') {
            shown += "\\\\";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            shown += hex;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

[[noreturn]] void fail(const char* rule, const std::string& detail) {
    std::fprintf(stderr, "\ntravix rule broken: %s\n----\n%s\n----\n", rule,
                 escaped(detail).c_str());
    std::abort();
}

void require(bool holds, const char* rule, const std::string& detail) {
    if (!holds)
        fail(rule, detail);
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A name as the MIB writes it: possibly empty, never holding white space.
bool isName(const std::string& name) {
    return name.find_first_of(" \t\n\v\f\r") == std::string::npos;
}

// An optionally signed decimal that fits 32 bits, written without leading zeros.
bool parseNumber(const std::string& text, long long& number) {
    std::size_t digits = text.compare(0, 1, "-") == 0 ? 1 : 0;
    if (text.size() == digits || text.size() > digits + 10)
        return false;
    if (text.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    if (text.size() > digits + 1 && text[digits] == '0')
        return false;
    number = std::strtoll(text.c_str(), nullptr, 10);
    return number >= INT32_MIN && number <= INT32_MAX && !(digits == 1 && number == 0);
}

struct Workspace {
    std::string directory;
    std::string definitionPath;
    std::string mibPath;
    std::string symlinkPath;  // a symlink to the definition file (the hard link where none)
    std::string hardLinkPath; // a second name of the definition file
};

const Workspace* activeWorkspace = nullptr;

void removeWorkspace() {
    if (activeWorkspace == nullptr)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(activeWorkspace->directory, ignored);
}

// A fresh directory of its own below the temporary directory (TMPDIR on POSIX systems).
std::string makeFreshDirectory() {
    std::error_code failed;
    const std::filesystem::path base = std::filesystem::temp_directory_path(failed);
    if (failed)
        fail("no temporary directory", failed.message());
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / ("travix-fuzz-" + std::to_string(seed()));
        if (std::filesystem::create_directory(candidate, failed))
            return candidate.string();
    }
    fail("cannot create the fuzzing directory", base.string());
}

Workspace makeWorkspace() {
    const std::string directory = makeFreshDirectory();
    Workspace space;
    space.directory = directory;
    space.definitionPath = directory + "/input.def";
    space.mibPath = directory + "/out.mib";
    space.symlinkPath = directory + "/symlink.mib";
    space.hardLinkPath = directory + "/hardlink.mib";
    std::FILE* file = std::fopen(space.definitionPath.c_str(), "wb");
    std::error_code linkFailed;
    std::error_code symlinkFailed;
    if (file != nullptr && std::fclose(file) == 0) {
        std::filesystem::create_hard_link(space.definitionPath, space.hardLinkPath, linkFailed);
        std::filesystem::create_symlink("input.def", space.symlinkPath, symlinkFailed);
    }
    if (file == nullptr || linkFailed || (symlinkFailed && !SymlinksNeedPrivilege))
        fail("cannot set up the fuzzing directory", directory);
    if (symlinkFailed)
        space.symlinkPath = space.hardLinkPath;
    return space;
}

const Workspace& workspace() {
    static const Workspace space = makeWorkspace();
    if (activeWorkspace == nullptr) {
        activeWorkspace = &space;
        std::atexit(removeWorkspace);
    }
    return space;
}

// Everything in a file, from its start; the file is closed.
std::string readBack(std::FILE* file) {
    std::string bytes;
    std::rewind(file);
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}

bool readFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bytes = readBack(file);
    return true;
}

// Rewrites the definition file in place, keeping its inode so the hard link still names it.
void writeDefinitionFile(const Workspace& space, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(space.definitionPath.c_str(), "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) ||
        std::fclose(file) != 0)
        fail("cannot write the definition file", space.definitionPath);
}

struct Outcome {
    int status;
    std::string console;
    bool mibExists;
    std::string mib;
};

// The console goes to a temporary binary file, read back whole: memory streams are POSIX only.
Outcome convert(const Workspace& space, const std::string& mibPath) {
    std::FILE* console = std::tmpfile();
    if (console == nullptr)
        fail("cannot open the console stream", "");
    std::string program = "travix";
    std::string definitionArgument = space.definitionPath;
    std::string mibArgument = mibPath;
    char* argv[] = {&program[0], &definitionArgument[0], &mibArgument[0], nullptr};

    Outcome outcome;
    outcome.status = runConversion(3, argv, console);
    std::rewind(console);
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, console)) > 0)
        outcome.console.append(chunk, got);
    std::fclose(console);
    outcome.mibExists = readFile(mibPath, outcome.mib);
    return outcome;
}

// The MIB text as written, from the file's bytes: every line end on disk must be the platform's.
void takeMibLineEnds(Outcome& run) {
    const std::string lineEnd = MibLineEnd;
    if (lineEnd == "\n")
        return;
    std::string text;
    for (std::size_t start = 0; start < run.mib.size();) {
        std::size_t end = run.mib.find('\n', start);
        if (end == std::string::npos) {
            text.append(run.mib, start, std::string::npos);
            break;
        }
        require(end > start && run.mib[end - 1] == '\r', "every MIB line ends with CR LF", run.mib);
        text.append(run.mib, start, end - 1 - start);
        text += '\n';
        start = end + 1;
    }
    run.mib = text;
}

struct Summary {
    int linesProcessed;
    int nodesAdded;
    int objectsAdded;
    int unknownTypeMessages;
};

// The console: banner, "Working...", messages each on a line of their own, then the summary.
Summary checkConsole(const Outcome& run, const std::string& mibPath) {
    const std::string& console = run.console;
    require(run.status == 0, "exit status is 0", std::to_string(run.status));
    const std::string bannerStart = "\r\nTRAVIX Ver 2.10  ";
    const std::size_t dateAndTime = 20; // "May 21 2012 11:10:30"
    require(startsWith(console, bannerStart) && console.compare(bannerStart.size() + dateAndTime,
                                                                3 + 12, " \r\nWorking...\r\n") == 0,
            "console starts with the banner and Working...", console);

    const std::size_t summaryStart = console.rfind("Lines processed: ");
    require(summaryStart != std::string::npos, "a summary is printed", console);
    Summary summary{0, 0, 0, 0};
    require(std::sscanf(console.c_str() + summaryStart,
                        "Lines processed: %d\r\nNodes added: %d\r\nObjects Added: %d",
                        &summary.linesProcessed, &summary.nodesAdded, &summary.objectsAdded) == 3,
            "the summary holds three counters", console);
    char expected[256];
    std::snprintf(expected, sizeof expected,
                  "Lines processed: %d\r\nNodes added:     %d\r\nObjects Added:   %d\r\n"
                  "Output filename: ",
                  summary.linesProcessed, summary.nodesAdded, summary.objectsAdded);
    require(console.compare(summaryStart, std::string::npos,
                            std::string(expected) + mibPath + "\r\nDone.\r\n") == 0,
            "the console ends with the summary, exactly", console.substr(summaryStart));

    // Messages echo at most one line's text, which holds no CR or LF, so a console line that
    // starts with a message's text is that message and not an echo.
    for (std::size_t start = 0; start < summaryStart;) {
        std::size_t end = console.find("\r\n", start);
        if (end == std::string::npos || end > summaryStart)
            end = summaryStart;
        const std::string line = console.substr(start, end - start);
        if (startsWith(line, "Unknown object type for object "))
            ++summary.unknownTypeMessages;
        require(!startsWith(line, "Error writing ") && !startsWith(line, "Error reading "),
                "no write or read error on a plain temporary file", console);
        start = end + 2;
    }
    return summary;
}

// Splits the MIB body into lines; each must end with a line feed.
std::vector<std::string> bodyLines(const std::string& body, const std::string& mib) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        require(end != std::string::npos, "every MIB line ends with a line feed", mib);
        lines.push_back(body.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

struct Assignment {
    std::string name;
    std::string parent;
    long long number;
};

// "{ parent number }" as the last part of an identifier line or an object block.
bool parseReference(const std::string& text, Assignment& assignment) {
    if (!startsWith(text, "{ ") || !endsWith(text, " }"))
        return false;
    const std::string inner = text.substr(2, text.size() - 4);
    const std::size_t blank = inner.rfind(' ');
    if (blank == std::string::npos)
        return false;
    assignment.parent = inner.substr(0, blank);
    return isName(assignment.parent) && parseNumber(inner.substr(blank + 1), assignment.number);
}

// "name\t\tOBJECT IDENTIFIER ::= { parent number }"
bool parseIdentifierLine(const std::string& line, Assignment& assignment) {
    const std::string middle = "\t\tOBJECT IDENTIFIER ::= ";
    const std::size_t at = line.find('\t');
    if (at == std::string::npos || line.compare(at, middle.size(), middle) != 0)
        return false;
    assignment.name = line.substr(0, at);
    return isName(assignment.name) && parseReference(line.substr(at + middle.size()), assignment);
}

bool isObjectBlockStart(const std::string& line) {
    return endsWith(line, " OBJECT-TYPE") && isName(line.substr(0, line.size() - 12));
}

// The MIB file: absent, only the footer, or header, body and footer, with counts matching the
// summary.
void checkMibFile(const Outcome& run, const std::string& mibPath, const Summary& summary) {
    const std::string& mib = run.mib;
    const bool nothingCounted =
        summary.linesProcessed == 0 && summary.nodesAdded == 0 && summary.objectsAdded == 0;
    if (!run.mibExists || mib == "\nEND\n") {
        require(nothingCounted, "no module written, nothing counted", run.console);
        return;
    }
    const std::string header = "--file: " + mibPath +
                               "\n--Generated by travix\n"
                               "ZORVEN DEFINITIONS ::= BEGIN\n"
                               "IMPORTS\n\tenterprises\n\t\tFROM RFC1155-SMI;\n"
                               "-- Define OIDs\n";
    require(startsWith(mib, header), "the MIB file starts with the module header", mib);
    require(endsWith(mib, "\nEND\n") && mib.size() >= header.size() + 5,
            "the MIB file ends with the footer", mib);
    const std::vector<std::string> lines =
        bodyLines(mib.substr(header.size(), mib.size() - header.size() - 5), mib);

    // The four header identifiers chain up from enterprises; their names are lower case.
    require(lines.size() >= 4, "the module header has four identifier lines", mib);
    std::set<std::string> nodeNames;
    std::string parent = "enterprises";
    for (std::size_t i = 0; i < 4; ++i) {
        Assignment assignment;
        require(parseIdentifierLine(lines[i], assignment) && assignment.parent == parent,
                "a header identifier line hangs below the one before it", mib);
        require(assignment.name.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos,
                "header names are lower case", mib);
        parent = assignment.name;
    }
    nodeNames.insert(parent); // the build node roots the body

    int identifierLines = 4;
    int objectBlocks = 0;
    for (std::size_t i = 4; i < lines.size(); ++i) {
        Assignment assignment;
        if (parseIdentifierLine(lines[i], assignment)) {
            require(nodeNames.count(assignment.parent) == 1 && assignment.number >= 1,
                    "a node line hangs below a node written before it, numbered from 1", mib);
            nodeNames.insert(assignment.name);
            ++identifierLines;
            continue;
        }
        require(isObjectBlockStart(lines[i]) && i + 4 < lines.size(),
                "a body line is a node line or starts an object block", mib);
        require(lines[i + 1] == "\tSYNTAX INTEGER" || lines[i + 1] == "\tSYNTAX OCTET STRING" ||
                    lines[i + 1] == "\tSYNTAX COUNTER64",
                "an object block has a known syntax", mib);
        require(lines[i + 2] == "\tMAX-ACCESS read-write" && lines[i + 3] == "\tSTATUS current" &&
                    startsWith(lines[i + 4], "\t::= ") &&
                    parseReference(lines[i + 4].substr(5), assignment),
                "an object block is well formed", mib);
        require(nodeNames.count(assignment.parent) == 1 && assignment.number >= 1,
                "an object hangs below a node written before it, numbered from 1", mib);
        ++objectBlocks;
        i += 4;
    }
    require(summary.nodesAdded == identifierLines, "nodes added equals the identifier lines",
            run.console + "\n" + mib);
    require(summary.objectsAdded == objectBlocks, "objects added equals the object blocks",
            run.console + "\n" + mib);
    require(summary.linesProcessed >= objectBlocks + summary.unknownTypeMessages,
            "every object block and unknown type comes from a processed line",
            run.console + "\n" + mib);
}

// Whether a console line starts with `message`: a message's text may also stand inside a line
// that travix quotes from the input.
bool saysAtLineStart(const std::string& console, const std::string& message) {
    for (std::size_t at = console.find(message); at != std::string::npos;
         at = console.find(message, at + 1))
        if (at == 0 || console[at - 1] == '\n')
            return true;
    return false;
}

// A line that stops the run after the last record loses nothing: only with a record after it
// is the stop a problem.
bool reportsAProblem(const std::string& console, bool recordsLost) {
    const char* const problems[] = {"error scanning line", "Unknown object type for object",
                                    "Error retrieving", "Enterprise Name and Unit Type strings"};
    for (const char* problem : problems)
        if (saysAtLineStart(console, problem))
            return true;
    return recordsLost && saysAtLineStart(console, "Execution stopped at line");
}

// travix-check reads the same file to its end, and finds an error wherever travix reported a
// problem or wrote no module, and none where travix stopped after the last record and wrote a
// module with every record.
void checkAgreesWithConversion(const Workspace& space, const Outcome& run, bool recordsLost) {
    std::FILE* findings = std::tmpfile();
    std::FILE* console = std::tmpfile();
    std::FILE* definitions = std::fopen(space.definitionPath.c_str(), "rb");
    if (findings == nullptr || console == nullptr || definitions == nullptr)
        fail("cannot open the files travix-check needs", space.definitionPath);
    FindingSink sink{findings, "input.def", 0, 0, false, false};
    const CheckResult result = checkDefinitionFile(definitions, sink, console);
    std::fclose(definitions);
    std::fclose(console);
    const std::string shown = readBack(findings);
    require(result == CheckResult::Read, "travix-check reads the file to its end", shown);
    const bool noModule = !run.mibExists || run.mib == "\nEND\n";
    const bool problem = reportsAProblem(run.console, recordsLost) || noModule;
    require(sink.errors > 0 || !problem,
            "travix-check finds an error where travix reports a problem or writes no module",
            run.console + "\n---- travix-check:\n" + shown);
    const bool onlyATrailingStop =
        !problem && run.console.find("Execution stopped at line") != std::string::npos;
    // The check's name ends its finding's line; a quoted name in a message may hold the same text.
    require(!onlyATrailingStop || shown.find(" [run-stopped]\n") == std::string::npos,
            "travix-check finds no lost record where travix stopped after the last one", shown);
}

// Runs travix-dump in process on the definition file, writing `output` when one is named; its
// status, output and findings.
int runDump(const Workspace& space, const char* format, std::string& out, std::string& err,
            const std::string* output = nullptr, const std::string& prefix = "",
            const std::vector<std::string>& more = {}, const std::string& annotations = "") {
    std::FILE* outFile = std::tmpfile();
    std::FILE* errFile = std::tmpfile();
    if (outFile == nullptr || errFile == nullptr)
        fail("cannot open the files travix-dump needs", format);
    std::vector<std::string> words{"travix-dump", "-f", format};
    if (output != nullptr) {
        words.push_back("-o");
        words.push_back(*output);
    }
    if (!prefix.empty()) {
        words.push_back("-p");
        words.push_back(prefix);
    }
    words.insert(words.end(), more.begin(), more.end());
    if (!annotations.empty()) {
        words.push_back("--annotations");
        words.push_back(annotations);
    }
    words.push_back(space.definitionPath);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    const int status =
        runDumpCommand(static_cast<int>(words.size()), argv.data(), outFile, errFile);
    out = readBack(outFile);
    err = readBack(errFile);
    return status;
}

// travix's names made into one word after the prefix: "if-table-x" is "ifTableX", "zvIfTableX"
// with the prefix "zv". A header name keeps its '.' and '_' in travix's MIB; they part words too.
std::string oneWord(const std::string& name, const std::string& prefix) {
    std::string word = prefix;
    bool capital = !prefix.empty();
    for (char c : name) {
        if (c == '-' || c == '.' || c == '_') {
            capital = !word.empty();
            continue;
        }
        word += capital && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        capital = false;
    }
    return word;
}

// OID -> name of every node and object in travix's MIB, as travix-check reads it.
std::map<std::string, std::string> travixOids(const PlacedTree& mibOids) {
    std::map<std::string, std::string> byOid;
    for (std::size_t i = 0; i < mibOids.entries.size(); ++i)
        byOid[placedOid(mibOids, static_cast<std::uint32_t>(i))] =
            std::string(entryName(mibOids.entries[i]));
    return byOid;
}

// The workspace's files, hidden ones too.
std::set<std::string> workspaceFiles(const Workspace& space) {
    std::set<std::string> names;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(space.directory, failed))
        names.insert(entry.path().filename().string());
    return names;
}

// -o writes what standard output gets, and nothing else beside it; a name of the definition file
// is refused with nothing written or removed.
void checkDumpOutputFile(const Workspace& space, const std::string& listing,
                         const std::string& warnings) {
    const std::set<std::string> before = workspaceFiles(space);
    const std::string target = space.directory + "/dump.txt";
    std::string out;
    std::string findings;
    require(runDump(space, "identifiers", out, findings, &target) == 0 && out.empty() &&
                findings == warnings,
            "travix-dump -o writes what it lists", findings);
    std::FILE* file = std::fopen(target.c_str(), "rb");
    require(file != nullptr, "travix-dump -o makes its file", target);
    // A text file, where standard output here is a temporary file in binary.
    std::string onDisk;
    for (char c : listing)
        onDisk += c == '\n' ? std::string(MibLineEnd) : std::string(1, c);
    require(readBack(file) == onDisk, "travix-dump -o writes what standard output gets", listing);
    std::set<std::string> expected = before;
    expected.insert("dump.txt");
    require(workspaceFiles(space) == expected, "travix-dump -o leaves nothing beside its file",
            target);
    std::remove(target.c_str());
    const std::string* sameFile[] = {&space.definitionPath, &space.symlinkPath,
                                     &space.hardLinkPath};
    for (const std::string* name : sameFile)
        require(runDump(space, "identifiers", out, findings, name) == 2 && out.empty() &&
                    workspaceFiles(space) == before,
                "travix-dump refuses every name of the definition file as -o's", *name);
}

// The identifier listing's lines, "MODULE NAME KIND OID", each handed to `take`.
template <class Take> void forEachListed(const std::string& listing, Take take) {
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string module, name, kind, oid;
        if (fields >> module >> name >> kind >> oid && module != "#")
            take(name, kind, oid);
    }
}

// Every descriptor of pysmi's JSON document with its OID: the same as the identifier listing's.
void checkJsonOids(const std::string& document, const std::string& listing) {
    std::map<std::string, std::string> listed;
    forEachListed(listing, [&](const std::string& name, const std::string&,
                               const std::string& oid) { listed[name] = oid; });
    const nlohmann::json parsed = nlohmann::json::parse(document, nullptr, false);
    require(!parsed.is_discarded() && parsed.is_object(), "the JSON document parses", document);
    std::map<std::string, std::string> documented;
    for (const auto& [name, entry] : parsed.items())
        if (entry.is_object() && entry.contains("oid") && entry["oid"].is_string())
            documented[name] = entry["oid"].get<std::string>();
    require(documented == listed, "the JSON document gives every name the listing's OID",
            document + "\n" + listing);
}

// The agent's header: refused only for records that share a number, else written the same twice,
// one row for every object travix's MIB has, each with the name and OID travix gives it, in
// rising OID order.
void checkCHeader(const Workspace& space, const std::map<std::string, std::string>& travixNames,
                  std::size_t objects, const std::string& warnings, const std::string& prefix) {
    std::string header;
    std::string findings;
    const int status = runDump(space, "c", header, findings, nullptr, prefix);
    if (status == 1) {
        std::istringstream lines(findings);
        std::string line;
        while (std::getline(lines, line))
            require(line.find(": error: ") == std::string::npos ||
                        line.find(" [dump-number]") != std::string::npos,
                    "the header is refused only for records that share a number", findings);
        require(header.empty() && findings.find(" [dump-number]") != std::string::npos,
                "a refused header has errors and no output", findings + header);
        return;
    }
    require(status == 0 && findings == warnings, "the header is written with the same warnings",
            findings);
    std::string again;
    require(runDump(space, "c", again, findings, nullptr, prefix) == 0 && again == header,
            "the header is the same bytes each time", header);
    std::istringstream lines(header);
    std::string line;
    std::vector<std::uint64_t> previous;
    std::size_t rows = 0;
    while (std::getline(lines, line)) {
        if (line.compare(0, 6, "    {\"") != 0)
            continue;
        const std::size_t nameEnd = line.find('"', 6);
        const std::size_t arcsStart = line.find('{', nameEnd);
        const std::size_t arcsEnd = line.find('}', arcsStart);
        require(nameEnd != std::string::npos && arcsStart != std::string::npos &&
                    arcsEnd != std::string::npos,
                "a row of the header reads as descriptor and arcs", line);
        const std::string descriptor = line.substr(6, nameEnd - 6);
        std::vector<std::uint64_t> arcs;
        std::string oid;
        std::istringstream numbers(line.substr(arcsStart + 1, arcsEnd - arcsStart - 1));
        std::string arc;
        while (std::getline(numbers, arc, ',')) {
            arcs.push_back(std::strtoull(arc.c_str(), nullptr, 10));
            oid += (oid.empty() ? "" : ".") + std::to_string(arcs.back());
        }
        const auto travix = travixNames.find(oid);
        require(travix != travixNames.end() && oneWord(travix->second, prefix) == descriptor,
                "each row of the header has travix's name at travix's OID", line);
        require(previous.empty() || previous < arcs, "the header's rows rise by OID", line);
        previous = arcs;
        ++rows;
    }
    require(rows == objects, "the header has a row for every object of travix's MIB", header);
}

// A TOML basic string of any bytes: what TOML cannot hold as it is, escaped (bytes that are no
// UTF-8 stay, and make the file one TOML refuses).
std::string tomlString(std::string_view bytes) {
    std::string text = "\"";
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            text += escape;
        } else {
            text += c;
        }
    }
    return text + "\"";
}

// The bounds the annotations of annotatedHeaderFile give each letter, and the end of the header's
// row that states them: "<low>, <high>, <enumerations>, <ranges>, <default>},".
struct LetterAnnotation {
    const char* letters;
    const char* toml;
    const char* rowEnd; // %s: the row's descriptor after the module's prefix
};

const LetterAnnotation LetterAnnotations[] = {
    {"c", "enum = { up = 1, down = 2, off = -4 }\ndefault = \"down\"\n",
     "-4, 2, %s_ENUMERATIONS, 3, NULL, 0, 1, 2, NULL, 0},"},
    {"il", "range = [[-5, 5], [10, 20]]\ndefault = 12\n",
     "-5, 20, NULL, 0, %s_RANGES, 2, 1, 12, NULL, 0},"},
    {"bs", "size = [[0, 4], [8, 8]]\ndefault = \"a?c\"\n",
     "0, 8, NULL, 0, %s_RANGES, 2, 1, 0, \"a\\077c\", 3},"},
    {"q", "access = \"read-only\"\n", "0, 0, NULL, 0, NULL, 0, 0, 0, NULL, 0},"},
};

const LetterAnnotation* letterAnnotation(char letter) {
    for (const LetterAnnotation& row : LetterAnnotations)
        if (letter != '\0' && std::strchr(row.letters, letter) != nullptr)
            return &row;
    return nullptr;
}

// An annotations file for every object the input places: two ranges or sizes, or named numbers,
// and a default, by its letter.
std::string annotatedHeaderFile(const std::string& definition) {
    PlacedTree tree;
    FindingSink sink{nullptr, "input.def", 0, 0, false, false};
    checkDefinitionText(definition.data(), definition.size(), sink, nullptr, &tree);
    std::string text;
    for (const PlacedEntry& entry : tree.entries) {
        const LetterAnnotation* annotation = letterAnnotation(entry.letter);
        if (entry.kind == PlacedKind::Object && annotation != nullptr)
            text += "[objects." + tomlString(entryName(entry)) + "]\n" + annotation->toml;
    }
    return text;
}

// The header written with the annotations: refused exactly where the annotated module is (or
// for records that share a number), else the rows of the plain header, each up to its OID the
// same, ending with the bounds, named numbers and default its letter was given.
void checkAnnotatedCHeader(const Workspace& space, const std::string& definition) {
    std::string plainHeader;
    std::string plainFindings;
    const int plainStatus = runDump(space, "c", plainHeader, plainFindings);
    const std::string annotations = space.directory + "/input.toml";
    const std::string text = annotatedHeaderFile(definition);
    std::FILE* file = std::fopen(annotations.c_str(), "wb");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        std::fclose(file) != 0)
        fail("cannot write the annotations file", annotations);
    std::string module;
    std::string header;
    std::string findings;
    const int moduleStatus =
        runDump(space, "smiv2", module, findings, nullptr, "", {}, annotations);
    const int headerStatus = runDump(space, "c", header, findings, nullptr, "", {}, annotations);
    std::remove(annotations.c_str());
    require(headerStatus == 1 || (headerStatus == 0 && moduleStatus == 0 && plainStatus == 0),
            "the annotated header is written only where the annotated module and the plain "
            "header are",
            findings);
    if (headerStatus != 0)
        return;
    std::istringstream plainLines(plainHeader);
    std::istringstream lines(header);
    std::string plain;
    std::string line;
    const std::string rowStart = "    {\"";
    // The module's name in C, from "#define <PREFIX>_MODULE ".
    const std::size_t moduleMacro = header.find("_MODULE \"");
    const std::size_t define = header.rfind("#define ", moduleMacro);
    require(moduleMacro != std::string::npos && define != std::string::npos,
            "the annotated header names its module", header);
    const std::string prefix = header.substr(define + 8, moduleMacro - define - 8);
    while (std::getline(lines, line)) {
        if (line.compare(0, rowStart.size(), rowStart) != 0)
            continue;
        while (std::getline(plainLines, plain) && plain.compare(0, rowStart.size(), rowStart) != 0)
            ;
        const std::size_t oidEnd = line.find("}, ");
        require(oidEnd != std::string::npos && plain.compare(0, oidEnd, line, 0, oidEnd) == 0,
                "an annotated row is the plain row up to its OID", line + "\n" + plain);
        const std::string descriptor = line.substr(6, line.find('"', 6) - 6);
        const char* letters = line.find("_COUNTER64, ") != std::string::npos      ? "q"
                              : line.find("_OCTET_STRING, ") != std::string::npos ? "s"
                                                                                  : "ci";
        bool stated = false;
        for (const char* letter = letters; *letter != '\0'; ++letter) {
            std::string end = letterAnnotation(*letter)->rowEnd;
            const std::size_t hole = end.find("%s");
            if (hole != std::string::npos)
                end.replace(hole, 2, prefix + "_" + descriptor);
            stated |= endsWith(line, end);
        }
        require(stated, "an annotated row states its bounds, named numbers and default", line);
    }
    while (std::getline(plainLines, plain))
        require(plain.compare(0, rowStart.size(), rowStart) != 0,
                "the annotated header has every row of the plain one", plain);
}

// travix-dump with the prefix (none when empty): it refuses with errors and writes nothing, or
// writes every form, with warnings at most, listing every node and object of travix's MIB under
// the name travix gives it at travix's OID.
void checkDumpAgreesWithConversion(const Workspace& space, const Outcome& run,
                                   const PlacedTree& mibOids, const std::string& prefix) {
    std::string listing;
    std::string findings;
    const int status = runDump(space, "identifiers", listing, findings, nullptr, prefix);
    require(status == 0 || status == 1, "travix-dump writes or refuses", findings);
    if (status == 1) {
        require(listing.empty() && findings.find(": error: ") != std::string::npos,
                "a refused module has errors and no output", findings + listing);
        return;
    }
    // Only a warning (pysmi's JSON generator alone fails on the name) lets a module be written.
    require(findings.find(": error: ") == std::string::npos,
            "a module written has no errors, warnings at most", findings);
    const std::string warnings = findings;
    const std::map<std::string, std::string> expected = travixOids(mibOids);
    std::map<std::string, std::string> listed;
    forEachListed(listing,
                  [&](const std::string& name, const std::string& kind, const std::string& oid) {
                      // The conformance statements are travix-dump's own, named after the build
                      // node.
                      const bool own = kind == "group" || kind == "compliance" ||
                                       (name.size() > 11 &&
                                        name.compare(name.size() - 11, 11, "Conformance") == 0 &&
                                        expected.count(oid) == 0);
                      if (!own)
                          listed[oid] = name;
                  });
    require(listed.size() == expected.size(),
            "travix-dump lists every node and object of travix's MIB", listing + "\n" + run.mib);
    for (const auto& [oid, name] : expected) {
        const auto found = listed.find(oid);
        require(found != listed.end() && found->second == oneWord(name, prefix),
                "travix-dump gives each name travix's OID", oid + " " + name + "\n" + listing);
    }
    for (const char* format : {"smiv2", "tree", "json"}) {
        std::string out;
        require(runDump(space, format, out, findings, nullptr, prefix) == 0 && !out.empty() &&
                    findings == warnings,
                "every form is written, with the same warnings", format + findings);
        if (std::strcmp(format, "json") == 0)
            checkJsonOids(out, listing);
        // A file is its own release: nothing moved, nothing new, so the module is the same.
        if (std::strcmp(format, "smiv2") == 0) {
            std::string guarded;
            std::string guardedFindings;
            require(runDump(space, format, guarded, guardedFindings, nullptr, prefix,
                            {"--baseline", space.definitionPath}) == 0 &&
                        guarded == out,
                    "a file against itself as baseline gives the same module",
                    guardedFindings + guarded);
        }
    }
    std::size_t objects = 0;
    forEachListed(listing, [&](const std::string&, const std::string& kind, const std::string&) {
        objects += kind == "scalar" ? 1 : 0;
    });
    checkCHeader(space, expected, objects, warnings, prefix);
    if (prefix.empty())
        checkDumpOutputFile(space, listing, warnings);
}

// The names travix's MIB defines, in its order, read from its lines alone: a node's line is
// "NAME\t\tOBJECT IDENTIFIER ::= ...", an object's block starts "NAME OBJECT-TYPE". Names hold
// no blank.
std::vector<std::string> mibDefinedNames(const std::string& mib) {
    std::vector<std::string> names;
    std::istringstream lines(mib);
    std::string line;
    const std::string node = "\t\tOBJECT IDENTIFIER ::= ";
    const std::string object = " OBJECT-TYPE";
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t tabs = line.find('\t');
        if (tabs != std::string::npos && line.compare(tabs, node.size(), node) == 0)
            names.push_back(line.substr(0, tabs));
        else if (endsWith(line, object) && line.find(' ') == line.size() - object.size())
            names.push_back(line.substr(0, line.size() - object.size()));
    }
    return names;
}

// A program run in process with its standard output and error in files; its status and both.
struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

ProgramRun runProgram(int (*command)(int, char**, std::FILE*, std::FILE*, const DefinitionWalk&),
                      std::vector<std::string> words) {
    std::FILE* outFile = std::tmpfile();
    std::FILE* errFile = std::tmpfile();
    if (outFile == nullptr || errFile == nullptr)
        fail("cannot open the files a program needs", words[0]);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    const int status =
        command(static_cast<int>(words.size()), argv.data(), outFile, errFile, CheckerWalk);
    return ProgramRun{status, readBack(outFile), readBack(errFile)};
}

// The page's one walk gives what travix-check --format=json and travix-dump, each walking the
// file itself, give, byte for byte, statuses too; and the tree. Its tree listing, returned. With
// `annotationsPath`, each is given --annotations with it.
std::string checkPageAgreesWithPrograms(const Workspace& space,
                                        const std::string& annotationsPath = "") {
    const std::string base = space.directory + "/page-";
    const std::string paths[] = {base + "findings", base + "check-err", base + "module",
                                 base + "dump-err", base + "tree"};
    const PageRun page = runPage(PageFiles{space.definitionPath.c_str(), paths[0].c_str(),
                                           paths[1].c_str(), paths[2].c_str(), paths[3].c_str(),
                                           paths[4].c_str(), annotationsPath.c_str()});
    std::string shown[5];
    for (int i = 0; i < 5; ++i) {
        readFile(paths[i], shown[i]);
        std::remove(paths[i].c_str());
    }
    std::vector<std::string> annotated;
    if (!annotationsPath.empty())
        annotated = {"--annotations", annotationsPath};
    std::vector<std::string> checkWords{"travix-check", "--format=json"};
    checkWords.insert(checkWords.end(), annotated.begin(), annotated.end());
    checkWords.insert(checkWords.end(), {"--", space.definitionPath});
    const ProgramRun check = runProgram(runCheckCommand, checkWords);
    require(page.check == check.status && shown[0] == check.out && shown[1] == check.err,
            "the page's findings are travix-check's",
            shown[0] + "\n---- travix-check:\n" + check.out);
    std::vector<std::string> dumpWords{"travix-dump"};
    dumpWords.insert(dumpWords.end(), annotated.begin(), annotated.end());
    dumpWords.insert(dumpWords.end(), {"--", space.definitionPath});
    const ProgramRun dump = runProgram(runDumpCommand, dumpWords);
    require(page.dump == dump.status && shown[2] == dump.out && shown[3] == dump.err,
            "the page's module or refusal is travix-dump's",
            shown[2] + shown[3] + "\n---- travix-dump:\n" + dump.out + dump.err);
    require(page.tree == 0, "the tree is written", shown[4]);
    return shown[4];
}

// The page's tree of the input: every node and object travix's MIB defines, name for name and
// in its order, and no more; cut short exactly when the walk places more than the MIB holds.
// Where no two nodes share a name, nor one the MIB imports, the MIB's text alone tells every OID,
// and each item must have the OID travix-check's reader of travix's MIB gives it.
void checkTreeAgreesWithMib(const std::string& text, const Outcome& run, const PlacedTree& mib) {
    const nlohmann::json tree = nlohmann::json::parse(text, nullptr, false);
    require(!tree.is_discarded() && tree.is_object() && tree["items"].is_array() &&
                tree["complete"].is_boolean() && tree["leftOut"].is_number_unsigned(),
            "the tree is a JSON document", text);
    const nlohmann::json& items = tree["items"];
    require(tree["complete"].get<bool>() == (tree["leftOut"].get<std::size_t>() == 0),
            "the tree is complete unless it leaves something out", text);
    require(tree["leftOut"].get<std::size_t>() == 0 || !tree["stop"].is_null(),
            "the tree leaves out only what travix's stop loses", text);
    const std::vector<std::string> defined = mibDefinedNames(run.mib);
    require(items.size() == defined.size(),
            "the tree lists every node and object of travix's MIB, and no more",
            text + "\n" + run.mib);
    std::set<std::string> names;
    for (const PlacedEntry& entry : mib.entries)
        names.insert(std::string(entryName(entry)));
    const bool oidsKnown = names.size() == mib.entries.size() && names.count("enterprises") == 0 &&
                           mib.entries.size() == defined.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const nlohmann::json& item = items[i];
        require(item.is_array() && item.size() == 8 && item[4].is_string() && item[5].is_string() &&
                    item[7].is_null(),
                "each item of the tree has its eight fields, none annotated", item.dump());
        const std::string& name = defined[i];
        require(item[4].get<std::string>() == jsonSafeText(name.data(), name.size()),
                "each item of the tree has the MIB's name", item.dump());
        if (oidsKnown)
            require(item[5].get<std::string>() == placedOid(mib, static_cast<std::uint32_t>(i)),
                    "each item of the tree has the MIB's OID", item.dump());
        // A node (its type letter empty) has no record number; an object has its record's.
        const bool node = item[2].get<std::string>().empty();
        require(node ? item[6].is_null() : item[6].is_number_integer(),
                "an object of the tree has its record's number, a node none", item.dump());
    }
}

// travix-dump holds millions of descriptors to its rules from one pass over each name, without
// making them: that pass must say what making each descriptor does (its length, whether its bytes
// from the name are letters and digits, its first byte), and give descriptors equal ignoring case
// one key, or a collision goes unreported.
void checkDescriptorShapes(const std::string& definition) {
    PlacedTree tree;
    FindingSink sink{nullptr, "input.def", 0, 0, false, false};
    checkDefinitionText(definition.data(), definition.size(), sink, nullptr, &tree);
    for (const char* prefix : {"", "zv"}) {
        const std::size_t prefixLength = std::strlen(prefix);
        std::map<std::string, std::uint64_t> keys;
        for (const PlacedEntry& entry : tree.entries) {
            char made[DescriptorBufferSize];
            const std::size_t length =
                makeDescriptor(entry.name, entry.nameLength, prefix, prefixLength, made);
            const DescriptorShape shape =
                descriptorShape(entry.name, entry.nameLength, prefixLength);
            const std::string detail = escaped(std::string(entryName(entry))) + " as " +
                                       escaped(std::string(made, length));
            require(shape.length == length, "a name's one pass gives its descriptor's length",
                    detail);
            require(shape.lettersAndDigits ==
                        std::all_of(made + prefixLength, made + length, isLetterOrDigitAscii),
                    "a name's one pass tells whether its descriptor is letters and digits", detail);
            require(shape.first == (length > prefixLength ? made[prefixLength] : '\0'),
                    "a name's one pass gives its descriptor's first byte from the name", detail);
            std::string folded(made + prefixLength, made + length);
            for (char& c : folded)
                c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            const auto kept = keys.emplace(folded, shape.foldedKey);
            require(kept.first->second == shape.foldedKey,
                    "descriptors equal ignoring case have one key", detail);
        }
    }
}

} // namespace

// Any bytes as an annotations file: read, held to the tree the walk placed, each finding at a
// line the text has and a column within it (or one past its end, where TOML finds a line cut off).
void checkAnnotationsOfAnyBytes(const std::string& definition) {
    PlacedTree tree;
    FindingSink sink{nullptr, "input.def", 0, 0, false, false};
    checkDefinitionText(definition.data(), definition.size(), sink, nullptr, &tree);
    Annotations annotations;
    std::vector<AnnotationFinding> findings;
    readAnnotations(definition, annotations, findings);
    checkAnnotations(annotations, tree, findings);
    std::vector<std::size_t> lineLengths{0};
    for (const char c : definition) {
        if (c == '\n')
            lineLengths.push_back(0);
        else
            ++lineLengths.back();
    }
    for (const AnnotationFinding& finding : findings) {
        require(finding.place.line >= 1 && finding.place.line <= lineLengths.size(),
                "an annotation finding is on a line of the file",
                std::to_string(finding.place.line));
        require(finding.place.column >= 1 &&
                    finding.place.column <= lineLengths[finding.place.line - 1] + 2,
                "an annotation finding is at a column of its line",
                std::to_string(finding.place.line) + ":" + std::to_string(finding.place.column));
    }
    FindingSink counted{nullptr, "input.def", 0, 0, false, false};
    reportAnnotationFindings(counted, "input.toml", definition, findings);
    require(counted.errors + counted.warnings == findings.size(),
            "every annotation finding is told", std::to_string(findings.size()));
}

namespace {

// An annotations file for the tree: every object read-only with a description and units, a
// range for the integers and a DisplayString for the strings; every node described.
std::string annotationsFor(const PlacedTree& tree) {
    std::string text;
    for (const PlacedEntry& entry : tree.entries) {
        const std::string path = tomlString(entryName(entry));
        if (entry.kind == PlacedKind::Node) {
            text += "[nodes." + path + "]\ndescription = \"A node.\"\n";
        } else if (entry.kind == PlacedKind::Object) {
            text += "[objects." + path + "]\ndescription = \"An object.\"\nunits = \"kB\"\n";
            text += "access = \"read-only\"\n";
            if (entry.letter == 'i')
                text += "range = [[0, 9]]\n";
            else if (entry.letter == 's')
                text += "syntax = \"DisplayString\"\n";
        }
    }
    return text;
}

// The page given an annotations file: the programs' bytes with --annotations, and a tree whose
// annotated items are exactly the objects and described nodes the file names, with the clauses.
void checkAnnotatedPage(const Workspace& space, const std::string& definition,
                        const std::string& annotationsText) {
    const std::string path = space.directory + "/input.toml";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr ||
        std::fwrite(annotationsText.data(), 1, annotationsText.size(), file) !=
            annotationsText.size() ||
        std::fclose(file) != 0)
        fail("cannot write the annotations file", path);
    const std::string listing = checkPageAgreesWithPrograms(space, path);
    std::remove(path.c_str());
    const nlohmann::json tree = nlohmann::json::parse(listing, nullptr, false);
    require(!tree.is_discarded() && tree["items"].is_array(), "the annotated tree is JSON",
            listing);
    PlacedTree placed;
    FindingSink sink{nullptr, "input.def", 0, 0, false, false};
    checkDefinitionText(definition.data(), definition.size(), sink, nullptr, &placed);
    Annotations annotations;
    std::vector<AnnotationFinding> ignored;
    readAnnotations(annotationsText, annotations, ignored);
    const nlohmann::json& items = tree["items"];
    for (std::size_t i = 0; i < items.size() && i < placed.entries.size(); ++i) {
        const PlacedEntry& entry = placed.entries[i];
        const nlohmann::json& shown = items[i][7];
        const ObjectAnnotation* object = entry.kind == PlacedKind::Object
                                             ? findObjectAnnotation(annotations, entryName(entry))
                                             : nullptr;
        const ObjectAnnotation* node = entry.kind != PlacedKind::Object
                                           ? findNodeAnnotation(annotations, entryName(entry))
                                           : nullptr;
        if (object != nullptr)
            require(shown.is_object() && shown["syntax"].is_string() &&
                        !shown["syntax"].get<std::string>().empty() &&
                        shown["access"].is_string() &&
                        shown.contains("units") == object->units.given,
                    "an annotated object of the tree shows its clauses", items[i].dump());
        else if (node != nullptr && node->description.given)
            require(shown.is_object() && shown["description"].is_string() && shown.size() == 1,
                    "a described node of the tree shows its description", items[i].dump());
        else
            require(shown.is_null(), "an item the file does not annotate shows nothing",
                    items[i].dump());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Workspace& space = workspace();
    writeDefinitionFile(space, data, size);
    const std::string definition(reinterpret_cast<const char*>(data), size);

    std::remove(space.mibPath.c_str());
    Outcome first = convert(space, space.mibPath);
    takeMibLineEnds(first);
    const Summary summary = checkConsole(first, space.mibPath);
    checkMibFile(first, space.mibPath, summary);

    // The rules once more, rendered independently: the run must match them byte for byte.
    const std::size_t bannerLength = 42; // "\r\nTRAVIX Ver 2.10  May 21 2012 11:10:30 \r\n"
    const ModelOutcome model = modelConversion(definition, space.mibPath, false);
    checkAgreesWithConversion(space, first, model.recordsLost);
    // travix's MIB, read once as travix-check reads a released MIB: what the dump and the tree
    // must agree with.
    PlacedTree mibOids;
    readTravixMib(mibOids, first.mib.data(), first.mib.size());
    require(!mibOids.full, "travix's MIB is read whole", first.mib);
    checkDumpAgreesWithConversion(space, first, mibOids, "");
    // And with a prefix, which makes other names descriptors: for every other input, so the
    // run stays quick.
    if (size % 2 == 1)
        checkDumpAgreesWithConversion(space, first, mibOids, "zv");
    checkTreeAgreesWithMib(checkPageAgreesWithPrograms(space), first, mibOids);
    checkAnnotationsOfAnyBytes(definition);
    checkDescriptorShapes(definition);
    checkAnnotatedCHeader(space, definition);
    // The page with annotations, once an input: its own bytes for even sizes, else a file that
    // annotates everything the input places.
    if (size % 2 == 0) {
        checkAnnotatedPage(space, definition, definition);
    } else {
        PlacedTree placed;
        FindingSink sink{nullptr, "input.def", 0, 0, false, false};
        checkDefinitionText(definition.data(), definition.size(), sink, nullptr, &placed);
        checkAnnotatedPage(space, definition, annotationsFor(placed));
    }
    checkLanguageServer(definition, space.definitionPath);
    require(first.console.compare(bannerLength, std::string::npos, model.console) == 0,
            "the console matches the rules", first.console + "\n---- expected:\n" + model.console);
    require(first.mibExists == model.mibExists && first.mib == model.mib,
            "the MIB file matches the rules", first.mib + "\n---- expected:\n" + model.mib);

    std::remove(space.mibPath.c_str());
    Outcome second = convert(space, space.mibPath);
    takeMibLineEnds(second);
    require(second.console == first.console && second.mibExists == first.mibExists &&
                second.mib == first.mib,
            "a second run of the same input gives the same console and MIB file",
            first.console + "\n----\n" + second.console);

    // The same file under another name: refused at its opening, the definition file untouched.
    const std::string* sameFile[] = {&space.definitionPath, &space.symlinkPath,
                                     &space.hardLinkPath};
    const std::string& mibPath = *sameFile[size % 3];
    const Outcome same = convert(space, mibPath);
    const Summary sameSummary = checkConsole(same, mibPath);
    const ModelOutcome refused = modelConversion(definition, mibPath, true);
    require(same.console.compare(bannerLength, std::string::npos, refused.console) == 0,
            "the console of a refused MIB file matches the rules",
            same.console + "\n---- expected:\n" + refused.console);
    require(same.mibExists && same.mib == definition, "the definition file stays intact",
            mibPath + "\n" + same.console);
    require(sameSummary.linesProcessed == 0 && sameSummary.nodesAdded == 0 &&
                sameSummary.objectsAdded == 0,
            "a refused MIB file counts nothing", same.console);
    return 0;
}
