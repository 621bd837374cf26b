// Every OID is its parent's and one more arc; a parent is always a node defined before, which in
// travix's MIB is the one of that name defined last.
#include "oid_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool grow(void*& block, std::size_t& capacity, std::size_t needed, std::size_t size) {
    if (needed <= capacity)
        return true;
    std::size_t grown = capacity < 256 ? 256 : capacity;
    while (grown < needed)
        grown *= 2;
    void* moved = std::realloc(block, grown * size);
    if (moved == nullptr)
        return false;
    block = moved;
    capacity = grown;
    return true;
}

// Makes room for `length` bytes and a NUL in the text; where they start, or false when memory
// ran out.
bool makeRoom(OidList& list, std::size_t length, std::size_t& at) {
    void* text = list.text;
    if (!grow(text, list.textCapacity, list.textUsed + length + 1, 1))
        return false;
    list.text = static_cast<char*>(text);
    at = list.textUsed;
    list.text[at + length] = '\0';
    list.textUsed += length + 1;
    return true;
}

// Keeps `length` bytes and a NUL; where they start, or false when memory ran out.
bool keep(OidList& list, const char* bytes, std::size_t length, std::size_t& at) {
    if (!makeRoom(list, length, at))
        return false;
    std::memcpy(list.text + at, bytes, length);
    return true;
}

} // namespace

std::uint32_t addOidEntry(OidList& list, const char* name, std::size_t length, std::uint32_t parent,
                          std::int32_t arc, SourcePlace place, bool header) {
    void* entries = list.entries;
    if (list.outOfMemory || list.count >= NoOidEntry ||
        !grow(entries, list.capacity, list.count + 1, sizeof(OidEntry))) {
        list.outOfMemory = true;
        return NoOidEntry;
    }
    list.entries = static_cast<OidEntry*>(entries);
    OidEntry entry{};
    entry.place = place;
    entry.parent = parent;
    entry.header = header;
    char oid[24];
    const int arcLength = std::snprintf(oid, sizeof oid, "%d", static_cast<int>(arc));
    const std::size_t parentLength =
        parent == NoOidEntry ? 0 : std::strlen(list.text + list.entries[parent].oidAt);
    // The parent's OID, a dot and the arc, in one piece of the text.
    std::size_t oidAt = 0;
    if (!keep(list, name, length, entry.nameAt) ||
        !makeRoom(list, parentLength + 1 + static_cast<std::size_t>(arcLength), oidAt)) {
        list.outOfMemory = true;
        return NoOidEntry;
    }
    char* out = list.text + oidAt;
    if (parent != NoOidEntry) {
        std::memcpy(out, list.text + list.entries[parent].oidAt, parentLength);
        out[parentLength] = '.';
        out += parentLength + 1;
    }
    std::memcpy(out, oid, static_cast<std::size_t>(arcLength) + 1);
    entry.oidAt = oidAt;
    entry.keyAt = entry.nameAt;
    list.entries[list.count] = entry;
    return static_cast<std::uint32_t>(list.count++);
}

namespace {

void headerAccepted(void* context, HeaderRecord record, const HeaderValues& header,
                    SourcePlace place) {
    OidList& list = *static_cast<OidList*>(context);
    const char* names[] = {header.enterpriseName, header.unitName, header.versionName,
                           header.buildName};
    const std::int32_t numbers[] = {header.enterpriseNumber, header.unitNumber,
                                    header.versionNumber, header.buildNumber};
    const int index = static_cast<int>(record);
    const std::uint32_t parent =
        index == 0 || list.count == 0 ? NoOidEntry : static_cast<std::uint32_t>(list.count - 1);
    const std::uint32_t added = addOidEntry(list, names[index], std::strlen(names[index]), parent,
                                            numbers[index], place, true);
    if (record == HeaderRecord::Build) {
        list.build = added;
        list.open[0] = added;
    }
}

void placed(void* context, const PlacedItem& item, SourcePlace record, const char*, std::size_t,
            char) {
    OidList& list = *static_cast<OidList*>(context);
    if (item.depth < 1 || item.depth >= PathTableLevels || list.build == NoOidEntry ||
        (item.what != Placed::Node && item.what != Placed::Object))
        return;
    const std::uint32_t added =
        addOidEntry(list, item.name, static_cast<std::size_t>(item.nameLength),
                    list.open[item.depth - 1], item.number, record, false);
    if (item.what == Placed::Node)
        list.open[item.depth] = added;
}

// The nodes a MIB has open, from the enterprise node down: as in travix, a parent is always on
// it, the deepest node of its name. A node replaces what was open at its depth; an object opens
// and closes nothing. A MIB edited by hand may nest deeper than travix ever writes.
struct Branch {
    std::vector<std::uint32_t> entries;
};

// How many nodes of the branch lead down to the one named `name`, itself included; 0 when none.
int openParentDepth(const OidList& list, const Branch& branch, const char* name,
                    std::size_t length) {
    for (int i = static_cast<int>(branch.entries.size()); i > 0; --i) {
        const char* entryName = list.text + list.entries[branch.entries[i - 1]].nameAt;
        if (std::strlen(entryName) == length && std::memcmp(entryName, name, length) == 0)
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

// "::= { parent number }" at `at`: the parent's entry (NoOidEntry for enterprises), its depth on
// the branch and the number; false when it is not that.
bool readValue(const OidList& list, const Branch& branch, const char* at, const char* end,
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
    parentDepth = underEnterprises ? 0 : openParentDepth(list, branch, name, nameLength);
    parent = parentDepth > 0 ? branch.entries[parentDepth - 1] : NoOidEntry;
    return readArc(blank + 1, end, number) && (underEnterprises || parent != NoOidEntry);
}

} // namespace

void startOidList(OidList& list) {
    std::memset(&list, 0, sizeof list);
    list.build = NoOidEntry;
}

void freeOidList(OidList& list) {
    std::free(list.entries);
    std::free(list.text);
    startOidList(list);
}

WalkObserver oidListCollector(OidList& list) {
    return WalkObserver{headerAccepted, placed, &list};
}

bool isTravixMib(const char* text, std::size_t length) {
    return length >= 8 && std::memcmp(text, "--file: ", 8) == 0;
}

void readTravixMib(OidList& list, const char* text, std::size_t length) {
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
        std::uint32_t parent = NoOidEntry;
        int parentDepth = 0;
        std::int32_t number = 0;
        const SourcePlace place{line, 1};
        // A node's name may be empty (a path that starts with a dot): the line starts with the
        // tabs.
        if (tabs != nullptr && static_cast<std::size_t>(textEnd - tabs) > sizeof identifier - 1 &&
            std::memcmp(tabs, identifier, sizeof identifier - 1) == 0 &&
            readValue(list, branch, tabs + sizeof identifier - 1, textEnd, parent, parentDepth,
                      number)) {
            const bool header = headerNodes < 4;
            const std::uint32_t added = addOidEntry(list, at, static_cast<std::size_t>(tabs - at),
                                                    parent, number, place, header);
            if (header && ++headerNodes == 4)
                list.build = added;
            branch.entries.resize(static_cast<std::size_t>(parentDepth));
            if (added != NoOidEntry)
                branch.entries.push_back(added);
        } else if (textEnd - at >= 12 && std::memcmp(textEnd - 12, " OBJECT-TYPE", 12) == 0) {
            object = at;
            objectLength = static_cast<std::size_t>(textEnd - 12 - at);
            objectLine = line;
        } else if (object != nullptr && textEnd - at > 1 && at[0] == '\t' &&
                   readValue(list, branch, at + 1, textEnd, parent, parentDepth, number)) {
            addOidEntry(list, object, objectLength, parent, number, SourcePlace{objectLine, 1},
                        false);
            object = nullptr;
        }
        at = lineEnd + 1;
    }
}

bool foldOidKeys(OidList& list, std::size_t skip) {
    for (std::size_t i = 0; i < list.count && !list.outOfMemory; ++i) {
        const std::size_t length = std::strlen(list.text + list.entries[i].nameAt);
        std::size_t at = 0;
        if (!makeRoom(list, length, at)) {
            list.outOfMemory = true;
            break;
        }
        // The name is read from the text anew: making room may have moved it.
        const char* name = list.text + list.entries[i].nameAt;
        char* key = list.text + at;
        std::size_t kept = 0;
        std::size_t seen = 0;
        for (std::size_t c = 0; c < length; ++c) {
            const char byte = name[c];
            if (byte == '-' || byte == '_' || byte == '.')
                continue;
            if (seen++ < skip)
                continue;
            key[kept++] = byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
        }
        key[kept] = '\0';
        list.entries[i].keyAt = at;
    }
    return !list.outOfMemory;
}

bool oidHeaderEntries(const OidList& list, std::uint32_t (&header)[4]) {
    std::uint32_t at = list.build;
    for (int level = 3; level >= 0; --level) {
        if (at == NoOidEntry)
            return false;
        header[level] = at;
        at = list.entries[at].parent;
    }
    return true;
}
