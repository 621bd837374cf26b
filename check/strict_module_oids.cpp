// A strict module names each parent by its descriptor, and may name one before defining it (the
// MODULE-IDENTITY comes first): every definition is read, then the entries are added parents
// first.
#include "baseline_readers.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Definition {
    std::string name;
    std::string parent;
    std::int32_t arc;
    std::uint64_t line;
    bool conformance; // an OBJECT-GROUP, a MODULE-COMPLIANCE or the like: not of the device
    bool identity;    // the MODULE-IDENTITY: the build node
    std::uint32_t entry;
    bool adding; // on the way up to enterprises: a loop of parents ends here
};

bool startsWith(const std::string& text, const char* start) {
    return text.compare(0, std::strlen(start), start) == 0;
}

bool endsWith(const std::string& text, const char* end) {
    const std::size_t length = std::strlen(end);
    return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

// "::= { parent arc }" at the end of `line`: the parent and the arc; false when it is not there.
bool readAssignment(const std::string& line, std::string& parent, std::int32_t& arc) {
    const std::size_t at = line.find("::= { ");
    if (at == std::string::npos)
        return false;
    const std::size_t nameAt = at + 6;
    const std::size_t blank = line.find(' ', nameAt);
    if (blank == std::string::npos || blank == nameAt)
        return false;
    parent = line.substr(nameAt, blank - nameAt);
    std::uint32_t value = 0;
    std::size_t c = blank + 1;
    for (; c < line.size() && line[c] >= '0' && line[c] <= '9'; ++c)
        value = value * 10u + static_cast<std::uint32_t>(line[c] - '0');
    arc = static_cast<std::int32_t>(value);
    return c > blank + 1 && line.compare(c, 2, " }") == 0;
}

std::vector<Definition> readDefinitions(const char* text, std::size_t length) {
    std::vector<Definition> definitions;
    std::string block; // the name of the macro being read, until its "::="
    std::string blockKind;
    std::uint64_t blockLine = 0;
    const char* end = text + length;
    std::uint64_t line = 1;
    for (const char* at = text; at < end; ++line) {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', end - at));
        if (lineEnd == nullptr)
            lineEnd = end;
        std::string content(at, lineEnd > at && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd);
        at = lineEnd + 1;
        std::string parent;
        std::int32_t arc = 0;
        const bool startsName = !content.empty() && content[0] != ' ' && content[0] != '-';
        const std::size_t blank = content.find(' ');
        const char identifier[] = " OBJECT IDENTIFIER ";
        if (startsName && blank != std::string::npos &&
            content.compare(blank, sizeof identifier - 1, identifier) == 0 &&
            readAssignment(content, parent, arc)) {
            definitions.push_back(
                {content.substr(0, blank), parent, arc, line, false, false, NoPlacedEntry, false});
        } else if (startsName && blank != std::string::npos &&
                   content.find(' ', blank + 1) == std::string::npos) {
            block = content.substr(0, blank);
            blockKind = content.substr(blank + 1);
            blockLine = line;
        } else if (!block.empty() && startsWith(content, "    ::= ") &&
                   readAssignment(content, parent, arc)) {
            const bool ofDevice = blockKind == "OBJECT-TYPE" || blockKind == "MODULE-IDENTITY";
            definitions.push_back({block, parent, arc, blockLine, !ofDevice,
                                   blockKind == "MODULE-IDENTITY", NoPlacedEntry, false});
            block.clear();
        } else if (endsWith(content, "END") && content == "END") {
            break;
        }
    }
    return definitions;
}

struct Reading {
    PlacedTree& tree;
    std::vector<Definition>& definitions;
    std::unordered_map<std::string, std::size_t> byName;
};

// Adds the definition after its parents; its entry, or NoPlacedEntry when it does not hang under
// enterprises or is not of the device.
std::uint32_t add(Reading& reading, std::size_t which) {
    Definition& definition = reading.definitions[which];
    if (definition.entry != NoPlacedEntry || definition.adding || definition.conformance)
        return definition.entry;
    definition.adding = true;
    std::uint32_t parent = NoPlacedEntry;
    int depth = 1; // below enterprises
    if (definition.parent != "enterprises") {
        const auto found = reading.byName.find(definition.parent);
        if (found == reading.byName.end())
            return NoPlacedEntry;
        parent = add(reading, found->second);
        if (parent == NoPlacedEntry)
            return NoPlacedEntry;
        for (std::uint32_t up = parent; up != NoPlacedEntry; up = reading.tree.entries[up].parent)
            ++depth;
    }
    definition.entry = addPlacedEntry(
        reading.tree, depth <= 4 ? PlacedKind::Header : PlacedKind::Node, parent, definition.arc,
        definition.name.data(), definition.name.size(), SourcePlace{definition.line, 1});
    return definition.entry;
}

} // namespace

bool isStrictModule(const char* text, std::size_t length) {
    const char* lineEnd = static_cast<const char*>(std::memchr(text, '\n', length));
    std::string first(text, lineEnd != nullptr ? lineEnd : text + length);
    if (!first.empty() && first.back() == '\r')
        first.pop_back();
    return first.size() > 25 && first[0] >= 'A' && first[0] <= 'Z' &&
           endsWith(first, " DEFINITIONS ::= BEGIN");
}

void readStrictModule(PlacedTree& tree, const char* text, std::size_t length) {
    std::vector<Definition> definitions = readDefinitions(text, length);
    Reading reading{tree, definitions, {}};
    for (std::size_t i = 0; i < definitions.size(); ++i)
        reading.byName.emplace(definitions[i].name, i);
    // What hangs under a group or compliance's parent is the conformance subtree.
    for (const Definition& definition : definitions)
        if (definition.conformance) {
            const auto found = reading.byName.find(definition.parent);
            if (found != reading.byName.end())
                definitions[found->second].conformance = true;
        }
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const std::uint32_t entry = add(reading, i);
        if (definitions[i].identity)
            tree.build = entry;
    }
    tree.names = PlacedNames::Descriptors;
}
