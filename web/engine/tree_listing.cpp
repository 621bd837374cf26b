// The checker's walk places every record with travix's own code; the OID list it fills names each
// node and object as the MIB does, and knows each one's record. The MIB travix wrote, read back,
// says how many of them it holds. Only each object's type letter and record number are kept here
// besides, one pair per entry.
#include "tree_listing.h"

#include "../../check/json_text.h"
#include "../../check/oid_list.h"
#include "../../driver/record_scan.h"
#include "../../mib/mib_text.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// OID of the `enterprises` node, under which travix puts the enterprise.
constexpr char EnterprisesOid[] = "1.3.6.1.4.1.";

// What an object's record says besides its path: its type letter, and the number written after
// it, which travix scans and does not use (the object's arc comes from the order of records).
struct ObjectRecord {
    char letter; // NUL for a node
    std::int32_t number;
};

struct TreeWalk {
    OidList list;
    WalkObserver listing;  // the OID list's own collector
    ObjectRecord* records; // one for each entry
    std::size_t recordsCapacity;
    bool outOfMemory;
};

// Keeps `record` for the entry added last, and no record for the others since the last call.
void keepRecords(TreeWalk& walk, ObjectRecord record) {
    if (walk.list.count > walk.recordsCapacity) {
        std::size_t grown = walk.recordsCapacity < 256 ? 256 : walk.recordsCapacity * 2;
        while (grown < walk.list.count)
            grown *= 2;
        void* moved = std::realloc(walk.records, grown * sizeof(ObjectRecord));
        if (moved == nullptr) {
            walk.outOfMemory = true;
            return;
        }
        walk.records = static_cast<ObjectRecord*>(moved);
        std::memset(walk.records + walk.recordsCapacity, 0,
                    (grown - walk.recordsCapacity) * sizeof(ObjectRecord));
        walk.recordsCapacity = grown;
    }
    if (record.letter != '\0' && walk.list.count > 0)
        walk.records[walk.list.count - 1] = record;
}

void headerAccepted(void* context, HeaderRecord record, const HeaderValues& header,
                    SourcePlace place) {
    TreeWalk& walk = *static_cast<TreeWalk*>(context);
    walk.listing.headerAccepted(walk.listing.context, record, header, place);
    keepRecords(walk, ObjectRecord{});
}

void placed(void* context, const PlacedItem& item, SourcePlace record, const char* path,
            std::size_t pathLength, char typeLetter) {
    TreeWalk& walk = *static_cast<TreeWalk*>(context);
    const std::size_t before = walk.list.count;
    walk.listing.placed(walk.listing.context, item, record, path, pathLength, typeLetter);
    if (walk.list.count == before)
        return;
    ObjectRecord object{};
    if (item.what == Placed::Object) {
        // The path starts the record as the scan reads it, so the scan finds the number again.
        ScannedWord name{};
        char letter = '\0';
        scanObjectRecord(path, name, letter, object.number);
        object.letter = typeLetter;
    }
    keepRecords(walk, object);
}

// The name of the node or object a line of travix's MIB defines, or false when it defines none.
// Names hold no blank: a node's line is "NAME\t\tOBJECT IDENTIFIER ::= ...", an object's block
// starts "NAME OBJECT-TYPE".
bool definedName(const char* line, const char* end, const char*& name, std::size_t& length) {
    static const char node[] = "\t\tOBJECT IDENTIFIER ::= ";
    static const char object[] = " OBJECT-TYPE";
    const std::size_t nodeLength = sizeof node - 1;
    const std::size_t objectLength = sizeof object - 1;
    const char* tabs = static_cast<const char*>(std::memchr(line, '\t', end - line));
    if (tabs != nullptr && static_cast<std::size_t>(end - tabs) >= nodeLength &&
        std::memcmp(tabs, node, nodeLength) == 0) {
        name = line;
        length = static_cast<std::size_t>(tabs - line);
        return true;
    }
    if (static_cast<std::size_t>(end - line) >= objectLength &&
        std::memcmp(end - objectLength, object, objectLength) == 0 &&
        std::memchr(line, ' ', end - objectLength - line) == nullptr) {
        name = line;
        length = static_cast<std::size_t>(end - objectLength - line);
        return true;
    }
    return false;
}

// How many of the walk's first entries the MIB defines, name for name, and whether it defines
// nothing more. Names are compared, not OIDs: where two nodes share a name, the MIB's text alone
// cannot tell which one is a parent, but travix's placement, which the walk follows, knows.
std::size_t entriesInMib(const OidList& walked, const char* mib, std::size_t mibLength,
                         bool& nothingMore) {
    std::size_t same = 0;
    nothingMore = true;
    const char* end = mib + mibLength;
    for (const char* at = mib; at < end;) {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', end - at));
        if (lineEnd == nullptr)
            lineEnd = end;
        const char* textEnd = lineEnd > at && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        const char* name = nullptr;
        std::size_t length = 0;
        if (definedName(at, textEnd, name, length)) {
            const char* walkedName =
                same < walked.count ? oidEntryName(walked, walked.entries[same]) : nullptr;
            if (walkedName == nullptr || std::strlen(walkedName) != length ||
                std::memcmp(walkedName, name, length) != 0) {
                nothingMore = false;
                return same;
            }
            ++same;
        }
        at = lineEnd + 1;
    }
    return same;
}

void writeItems(const TreeWalk& walk, std::size_t count, bool complete, std::FILE* out) {
    std::fputs("{\"items\": [", out);
    for (std::size_t i = 0; i < count; ++i) {
        const OidEntry& entry = walk.list.entries[i];
        const ObjectRecord object = i < walk.recordsCapacity ? walk.records[i] : ObjectRecord{};
        const char letter = object.letter;
        const char* syntax = letter != '\0' ? syntaxForTypeLetter(letter) : nullptr;
        std::fprintf(out, "%s\n[%ld, %llu, ", i == 0 ? "" : ",",
                     entry.parent == NoOidEntry ? -1L : static_cast<long>(entry.parent),
                     static_cast<unsigned long long>(entry.place.line));
        putJsonString(out, &letter, letter != '\0' ? 1 : 0);
        std::fputs(", ", out);
        putJsonString(out, syntax != nullptr ? syntax : "");
        std::fputs(", ", out);
        putJsonString(out, oidEntryName(walk.list, entry));
        std::fprintf(out, ", \"%s%s\", ", EnterprisesOid, oidEntryOid(walk.list, entry));
        if (letter != '\0')
            std::fprintf(out, "%ld]", static_cast<long>(object.number));
        else
            std::fputs("null]", out);
    }
    std::fprintf(out, "],\n\"complete\": %s}\n", complete ? "true" : "false");
}

} // namespace

bool writeTreeListing(std::FILE* definitions, const char* mib, std::size_t mibLength,
                      std::FILE* out) {
    TreeWalk walk{};
    startOidList(walk.list);
    walk.listing = oidListCollector(walk.list);
    const WalkObserver observer{headerAccepted, placed, &walk};
    // The findings are the checker's to show, and travix's console text is dropped: this walk
    // only places.
    FindingSink sink{nullptr, "", 0, 0};
    const CheckResult result = checkDefinitionFile(definitions, sink, nullptr, &observer);
    if (result == CheckResult::Read) {
        bool nothingMore = true;
        const std::size_t count = entriesInMib(walk.list, mib, mibLength, nothingMore);
        writeItems(walk, count, nothingMore && !walk.list.outOfMemory && !walk.outOfMemory, out);
    }
    freeOidList(walk.list);
    std::free(walk.records);
    return result == CheckResult::Read && std::fflush(out) == 0 && !std::ferror(out);
}
