// Every OID is its parent's and one more arc; a parent is always a node defined before, which in
// travix's MIB is the one of that name defined last.
#include "baseline_readers.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace {

// The nodes a MIB has open, from the enterprise node down: as in travix, a parent is always on
// it, the deepest node of its name. A node replaces what was open at its depth; an object opens
// and closes nothing. A MIB edited by hand may nest deeper than travix ever writes.
struct Branch {
    std::vector<std::uint32_t> entries;
};

// How many nodes of the branch lead down to the one named `name`, itself included; 0 when none.
int openParentDepth(const PlacedTree& tree, const Branch& branch, const char* name,
                    std::size_t length) {
    for (int i = static_cast<int>(branch.entries.size()); i > 0; --i) {
        if (entryName(tree.entries[branch.entries[i - 1]]) == std::string_view(name, length))
            return i;
    }
    return 0;
}

// The number at `at`, read no further than `end`: the text is not NUL-terminated, and a MIB may
// end right after its last digit. travix writes numbers that fit 32 bits; more digits wrap.
bool readArc(const char* at, const char* end, std::int32_t& number) {
    const bool negative = at < end && *at == '-';
    const char* digits = negative ? at + 1 : at;
    std::uint32_t value = 0;
    const char* c = digits;
    for (; c < end && *c >= '0' && *c <= '9'; ++c)
        value = value * 10u + static_cast<std::uint32_t>(*c - '0');
    number = static_cast<std::int32_t>(negative ? 0u - value : value);
    return c != digits;
}

// "::= { parent number }" at `at`: the parent's entry (NoPlacedEntry for enterprises), its depth on
// the branch and the number; false when it is not that.
bool readValue(const PlacedTree& tree, const Branch& branch, const char* at, const char* end,
               std::uint32_t& parent, int& parentDepth, std::int32_t& number) {
    const char prefix[] = "::= { ";
    const std::size_t prefixLength = sizeof prefix - 1;
    if (static_cast<std::size_t>(end - at) < prefixLength ||
        std::memcmp(at, prefix, prefixLength) != 0)
        return false;
    const char* name = at + prefixLength;
    const char* blank = static_cast<const char*>(std::memchr(name, ' ', end - name));
    if (blank == nullptr)
        return false;
    const std::size_t nameLength = static_cast<std::size_t>(blank - name);
    const bool underEnterprises = nameLength == 11 && std::memcmp(name, "enterprises", 11) == 0;
    parentDepth = underEnterprises ? 0 : openParentDepth(tree, branch, name, nameLength);
    parent = parentDepth > 0 ? branch.entries[parentDepth - 1] : NoPlacedEntry;
    return readArc(blank + 1, end, number) && (underEnterprises || parent != NoPlacedEntry);
}

} // namespace

bool isTravixMib(const char* text, std::size_t length) {
    return length >= 8 && std::memcmp(text, "--file: ", 8) == 0;
}

void readTravixMib(PlacedTree& tree, const char* text, std::size_t length) {
    tree.names = PlacedNames::MibNames;
    const char* end = text + length;
    const char* object = nullptr; // the name of the object block being read
    std::size_t objectLength = 0;
    std::uint64_t objectLine = 0;
    Branch branch;
    std::uint64_t line = 1;
    int headerNodes = 0;
    for (const char* at = text; at < end; ++line) {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', end - at));
        if (lineEnd == nullptr)
            lineEnd = end;
        const char* textEnd = lineEnd > at && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        const char identifier[] = "\t\tOBJECT IDENTIFIER ";
        const char* tabs = static_cast<const char*>(std::memchr(at, '\t', textEnd - at));
        std::uint32_t parent = NoPlacedEntry;
        int parentDepth = 0;
        std::int32_t number = 0;
        const SourcePlace place{line, 1};
        // A node's name may be empty (a path that starts with a dot): the line starts with the
        // tabs.
        if (tabs != nullptr && static_cast<std::size_t>(textEnd - tabs) > sizeof identifier - 1 &&
            std::memcmp(tabs, identifier, sizeof identifier - 1) == 0 &&
            readValue(tree, branch, tabs + sizeof identifier - 1, textEnd, parent, parentDepth,
                      number)) {
            const bool header = headerNodes < 4;
            const std::uint32_t added =
                addPlacedEntry(tree, header ? PlacedKind::Header : PlacedKind::Node, parent, number,
                               at, static_cast<std::size_t>(tabs - at), place);
            if (header && ++headerNodes == 4)
                tree.build = added;
            branch.entries.resize(static_cast<std::size_t>(parentDepth));
            if (added != NoPlacedEntry)
                branch.entries.push_back(added);
        } else if (textEnd - at >= 12 && std::memcmp(textEnd - 12, " OBJECT-TYPE", 12) == 0) {
            object = at;
            objectLength = static_cast<std::size_t>(textEnd - 12 - at);
            objectLine = line;
        } else if (object != nullptr && textEnd - at > 1 && at[0] == '\t' &&
                   readValue(tree, branch, at + 1, textEnd, parent, parentDepth, number)) {
            addPlacedEntry(tree, PlacedKind::Object, parent, number, object, objectLength,
                           SourcePlace{objectLine, 1});
            object = nullptr;
        }
        at = lineEnd + 1;
    }
}
