// The conversion rules, one after the other, in plain string code: chunks of at most 82
// characters with CR LF folded, trimming, the two record formats, the header sequence, placement
// on the open branch and the module text.
#include "reference_model.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Each read takes at most 82 characters, so a longer line is split and each piece is handled as a
// line of its own. For example, 100 characters and a newline give one chunk of 82 and then one of
// 18 plus the newline.
const std::size_t ChunkLength = 82;

// These are the six characters that formatted input skips as white space in the C locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Only ASCII A–Z change; every other byte, including non-ASCII bytes, is kept as it is.
std::string lowered(std::string text) {
    for (char& c : text)
        c = lower(c);
    return text;
}

bool sameIgnoringCase(const std::string& left, const std::string& right) {
    return lowered(left) == lowered(right);
}

std::string decimal(std::int32_t number) {
    return std::to_string(number);
}

// The addition is done in unsigned arithmetic so that a counter wraps instead of overflowing a
// signed value: 2147483647 becomes -2147483648.
std::int32_t plusOne(std::int32_t number) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number) + 1u);
}

// Formatted-input scanning of one trimmed line, field by field.
struct Scanner {
    // The scanner refers to the caller's line, so it must not outlive that string; `at` is the
    // next unread byte.
    const std::string& text;
    std::size_t at;

    void skipBlanks() {
        while (at < text.size() && isBlank(text[at]))
            ++at;
    }
    // This works like %s. The word runs to the next blank, so '=' without a blank before it stays
    // inside the word.
    bool word(std::string& out) {
        skipBlanks();
        std::size_t start = at;
        while (at < text.size() && !isBlank(text[at]))
            ++at;
        out = text.substr(start, at - start);
        return !out.empty();
    }
    bool literal(char expected) {
        if (at < text.size() && text[at] == expected) {
            ++at;
            return true;
        }
        return false;
    }
    // A blank in a format string, then a character: " =".
    bool blanksThen(char expected) {
        skipBlanks();
        return literal(expected);
    }
    // This works like %d: an optional sign, then at least one digit. Digits build up in unsigned
    // form, so a large value wraps modulo 2^32, and "-7" gives 0u - 7, read as -7. A sign with no
    // digit after it fails but is still consumed.
    bool number(std::int32_t& out) {
        skipBlanks();
        bool negative = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            negative = text[at++] == '-';
        if (at >= text.size() || text[at] < '0' || text[at] > '9')
            return false;
        std::uint32_t value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            value = value * 10u + static_cast<std::uint32_t>(text[at++] - '0');
        out = static_cast<std::int32_t>(negative ? 0u - value : value);
        return true;
    }
};

// "%s = %d"
int scanHeader(const std::string& line, std::string& name, std::int32_t& number) {
    // The return value counts the fields filled, as scanf does. "unit = 5" gives 2, "unit=5" gives
    // 1 because the word swallows "=5", and an empty line gives 0.
    Scanner scan{line, 0};
    if (!scan.word(name))
        return 0;
    if (!scan.blanksThen('='))
        return 1;
    return scan.number(number) ? 2 : 1;
}

// "%s = %c, %d"
int scanObject(const std::string& line, std::string& name, char& letter) {
    // The letter is the first non-blank byte after '='. The comma must follow the letter directly,
    // and the number is read but then thrown away. So "a.b = i, 3" gives 3, and "a.b = i ,3" gives
    // 2.
    Scanner scan{line, 0};
    if (!scan.word(name))
        return 0;
    if (!scan.blanksThen('='))
        return 1;
    scan.skipBlanks();
    if (scan.at >= line.size())
        return 1;
    letter = line[scan.at++];
    std::int32_t number = 0;
    if (!scan.literal(',') || !scan.number(number))
        return 2;
    return 3;
}

// A node on the open branch, with the number that the next child placed under it will get; a new
// level starts at 1.
struct Level {
    std::string name;
    std::int32_t nextChild;
};

struct Model {
    std::string console;
    bool mibExists = false;
    // Tells whether the MIB stream is still open for appending, which decides whether the closing
    // END is written.
    bool streamHeld = false;
    std::string mib;
    bool recordsLost = false;
    std::int32_t lines = 0;
    std::int32_t nodes = 0;
    std::int32_t objects = 0;
    std::vector<Level> branch; // the open branch; branch[0] is the build node

    // Appends one OBJECT IDENTIFIER line and counts it as a node.
    void identifier(const std::string& name, const std::string& parent, std::int32_t number) {
        mib += name + "\t\tOBJECT IDENTIFIER ::= { " + parent + " " + decimal(number) + " }\n";
        nodes = plusOne(nodes);
    }

    // An unknown letter only produces a message: the parent's nextChild is left as it is, so the
    // next object under that parent takes the same number.
    void object(const std::string& name, char letter, Level& parent) {
        std::string syntax;
        if (letter == 'c' || letter == 'i' || letter == 'l')
            syntax = "INTEGER";
        else if (letter == 'b' || letter == 's')
            syntax = "OCTET STRING";
        else if (letter == 'q')
            syntax = "COUNTER64";
        if (syntax.empty()) {
            console += "Unknown object type for object " + name + ", parent " + parent.name +
                       " position " + decimal(parent.nextChild) + "\r\n";
            return;
        }
        const std::int32_t number = parent.nextChild;
        parent.nextChild = plusOne(parent.nextChild);
        mib += name + " OBJECT-TYPE\n\tSYNTAX " + syntax +
               "\n\tMAX-ACCESS read-write\n\tSTATUS current\n\t::= { " + parent.name + " " +
               decimal(number) + " }\n";
        objects = plusOne(objects);
    }

    // Each dot-separated component has '_' turned into '-' and is joined to the chained name
    // before it with '-'. So "if.rx_bytes" gives "if" and then "if-rx-bytes".
    void place(const std::string& path, char letter) {
        std::vector<std::string> chained;
        std::string component;
        auto chain = [&]() {
            for (char& c : component)
                if (c == '_')
                    c = '-';
            const std::string prefix = chained.empty() ? std::string() : chained.back();
            chained.push_back(prefix.empty() ? component : prefix + "-" + component);
            component.clear();
        };
        for (char c : path) {
            if (c == '.')
                chain();
            else
                component += c;
        }
        chain();
        // A component whose name matches the open node at its depth, ignoring case, is reused. The
        // last component becomes an object under the level above it. Any other component opens a
        // new node, and resize drops the deeper open levels. For example, with branch [build, if],
        // the path "sys.up" adds node sys as the next child of build, then places sys-up as object
        // 1 under it. If the last name matches an open node, nothing is written.
        for (std::size_t depth = 1; depth <= chained.size(); ++depth) {
            const std::string& name = chained[depth - 1];
            if (depth < branch.size() && sameIgnoringCase(name, branch[depth].name))
                continue;
            if (depth == chained.size()) {
                object(name, letter, branch[depth - 1]);
                return;
            }
            branch.resize(depth + 1);
            Level& parent = branch[depth - 1];
            identifier(name, parent.name, parent.nextChild);
            parent.nextChild = plusOne(parent.nextChild);
            branch[depth] = Level{name, 1};
        }
    }
};

// The next chunk of `input` from `at`, with CR LF taken as LF; empty at the end of input.
std::string nextChunk(const std::string& input, std::size_t& at) {
    // This acts like fgets on a text stream: it stops after a newline or at 82 characters. A CR is
    // folded only when an LF follows it in the input, so a lone CR is kept.
    std::string chunk;
    while (chunk.size() < ChunkLength && at < input.size()) {
        char c = input[at++];
        if (c == '\r' && at < input.size() && input[at] == '\n') {
            ++at;
            c = '\n';
        }
        chunk += c;
        if (c == '\n')
            break;
    }
    return chunk;
}

std::string trimmed(const std::string& chunk) {
    // The line is cut at its first NUL, then at its first CR, then at its first LF; "a\rb\n"
    // becomes "a".
    std::string text = chunk.substr(0, chunk.find('\0'));
    text = text.substr(0, text.find('\r'));
    return text.substr(0, text.find('\n'));
}

} // namespace

ModelOutcome modelConversion(const std::string& definitions, const std::string& mibPath,
                             bool mibRefused) {
    Model run;
    run.console = "Working...\r\n";
    // These hold the four header records in order: enterprise, unit, version and build.
    // headerRecords counts how many have been accepted, and at 4 the loop moves on to object
    // records.
    std::string names[4];
    std::int32_t numbers[4] = {0, 0, 0, 0};
    int headerRecords = 0;
    // A refused open reports and returns false. A successful open marks the file as existing and
    // empties its text.
    auto openMib = [&]() {
        if (mibRefused) {
            run.console += "Can't open " + mibPath + " for writing\r\n";
            return false;
        }
        run.mibExists = true;
        run.streamHeld = true;
        run.mib.clear();
        return true;
    };

    std::size_t at = 0;
    for (;;) {
        const std::string chunk = nextChunk(definitions, at);
        if (chunk.empty())
            break;
        const std::string line = trimmed(chunk);
        const bool hasEquals = line.find('=') != std::string::npos;
        // Once the header is done, a line without '=' stops the run. The rest of the input is
        // scanned only to set recordsLost.
        if (headerRecords == 4) {
            if (!hasEquals) {
                run.console +=
                    "Execution stopped at line " + decimal(run.lines) + " '" + line + "'\r\n";
                for (std::string later = nextChunk(definitions, at); !later.empty();
                     later = nextChunk(definitions, at))
                    if (trimmed(later).find('=') != std::string::npos)
                        run.recordsLost = true;
                break;
            }
            std::string path;
            char letter = '\0';
            const int fields = scanObject(line, path, letter);
            if (fields != 3) {
                run.console += "error scanning line [" + line + "] and result is " +
                               std::to_string(fields) + "\r\n";
                break;
            }
            run.place(path, letter);
            // This counts each object record scanned, including ones whose type letter was
            // unknown.
            run.lines = plusOne(run.lines);
            continue;
        }
        if (!hasEquals) {
            run.console += "Ignoring line '" + line + "'\r\n";
            continue;
        }
        static const char* const failures[4] = {
            "\r\nError retrieving Enterprise Number from [", "Error retrieving Unit Number from [",
            "Error retrieving Version Number from [", "Error retrieving Build Number from ["};
        std::string& name = names[headerRecords];
        // Fewer than two fields stops the run. The first message starts with CR LF and has none at
        // the end; the other messages only end with one.
        if (scanHeader(line, name, numbers[headerRecords]) < 2) {
            run.console += failures[headerRecords] + line + (headerRecords == 0 ? "]" : "]\r\n");
            break;
        }
        // The unit name is compared with the enterprise name, ignoring case, before either is
        // stored lowercased.
        if (headerRecords == 1 && sameIgnoringCase(name, names[0])) {
            run.console += "Enterprise Name and Unit Type strings are the same [" + names[0] +
                           "].\r\nPlease re-configure the Enterprise Name.\r\n";
            break;
        }
        name = lowered(name);
        ++headerRecords;
        // The file is opened, and so emptied, after the second record and again after the fourth.
        // A refusal at the second stops the run before any MIB text is written.
        if (headerRecords == 2 && !openMib())
            break;
        if (headerRecords == 4) {
            // Cleared before the reopen, so that a refused reopen gets no END. mibExists stays
            // true from the first open.
            run.streamHeld = false;
            if (!openMib())
                break;
            run.mib = "--file: " + mibPath +
                      "\n--Generated by travix\nZORVEN DEFINITIONS ::= BEGIN\n"
                      "IMPORTS\n\tenterprises\n\t\tFROM RFC1155-SMI;\n-- Define OIDs\n";
            // These chain enterprises, enterprise, unit, version and build, and object placement
            // then starts from the build node with child 1.
            run.identifier(names[0], "enterprises", numbers[0]);
            run.identifier(names[1], names[0], numbers[1]);
            run.identifier(names[2], names[1], numbers[2]);
            run.identifier(names[3], names[2], numbers[3]);
            run.branch.assign(1, Level{names[3], 1});
        }
    }
    if (run.streamHeld)
        run.mib += "\nEND\n";
    // The summary is appended after every run, including one that stopped early.
    run.console += "Lines processed: " + decimal(run.lines) +
                   "\r\nNodes added:     " + decimal(run.nodes) +
                   "\r\nObjects Added:   " + decimal(run.objects) +
                   "\r\nOutput filename: " + mibPath + "\r\nDone.\r\n";
    return ModelOutcome{run.console, run.mibExists, run.mib, run.recordsLost};
}
