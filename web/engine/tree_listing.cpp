// The checker's walk places every record with travix's own code; the OID list it fills names each
// node and object as the MIB does, and knows each one's record. The MIB travix wrote, read back,
// says how many of them it holds. Only the type letters are kept here besides, one per entry.
#include "tree_listing.h"

#include "../../check/json_text.h"
#include "../../check/null_device.h"
#include "../../check/oid_list.h"
#include "../../mib/mib_text.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// OID of the `enterprises` node, under which travix puts the enterprise.
constexpr char EnterprisesOid[] = "1.3.6.1.4.1.";

struct TreeWalk {
    OidList list;
    WalkObserver listing; // the OID list's own collector
    char* letters;        // a type letter for each entry, NUL for a node
    std::size_t lettersCapacity;
    bool outOfMemory;
};

// Keeps `letter` for every entry added since the last call.
void keepLetters(TreeWalk& walk, char letter) {
    if (walk.list.count > walk.lettersCapacity) {
        std::size_t grown = walk.lettersCapacity < 256 ? 256 : walk.lettersCapacity * 2;
        while (grown < walk.list.count)
            grown *= 2;
        char* moved = static_cast<char*>(std::realloc(walk.letters, grown));
        if (moved == nullptr) {
            walk.outOfMemory = true;
            return;
        }
        std::memset(moved + walk.lettersCapacity, 0, grown - walk.lettersCapacity);
        walk.letters = moved;
        walk.lettersCapacity = grown;
    }
    if (letter != '\0' && walk.list.count > 0)
        walk.letters[walk.list.count - 1] = letter;
}

void headerAccepted(void* context, HeaderRecord record, const HeaderValues& header,
                    SourcePlace place) {
    TreeWalk& walk = *static_cast<TreeWalk*>(context);
    walk.listing.headerAccepted(walk.listing.context, record, header, place);
    keepLetters(walk, '\0');
}

void placed(void* context, const PlacedItem& item, SourcePlace record, const char* path,
            std::size_t pathLength, char typeLetter) {
    TreeWalk& walk = *static_cast<TreeWalk*>(context);
    const std::size_t before = walk.list.count;
    walk.listing.placed(walk.listing.context, item, record, path, pathLength, typeLetter);
    if (walk.list.count > before)
        keepLetters(walk, item.what == Placed::Object ? typeLetter : '\0');
}

// How many of the walk's first entries the MIB holds, name for name. Their OIDs are the walk's:
// where two nodes share a name, the MIB's text alone cannot tell which one is a parent, but
// travix's placement, which the walk follows, knows.
std::size_t entriesInMib(const OidList& walked, const OidList& written) {
    std::size_t same = 0;
    while (same < walked.count && same < written.count &&
           std::strcmp(oidEntryName(walked, walked.entries[same]),
                       oidEntryName(written, written.entries[same])) == 0)
        ++same;
    return same;
}

void writeItems(const TreeWalk& walk, std::size_t count, bool complete, std::FILE* out) {
    std::fputs("{\"items\": [", out);
    for (std::size_t i = 0; i < count; ++i) {
        const OidEntry& entry = walk.list.entries[i];
        const char letter = i < walk.lettersCapacity ? walk.letters[i] : '\0';
        const char* syntax = letter != '\0' ? syntaxForTypeLetter(letter) : nullptr;
        std::fprintf(out, "%s\n[%ld, %llu, ", i == 0 ? "" : ",",
                     entry.parent == NoOidEntry ? -1L : static_cast<long>(entry.parent),
                     static_cast<unsigned long long>(entry.place.line));
        putJsonString(out, &letter, letter != '\0' ? 1 : 0);
        std::fputs(", ", out);
        putJsonString(out, syntax != nullptr ? syntax : "");
        std::fputs(", ", out);
        putJsonString(out, oidEntryName(walk.list, entry));
        std::fprintf(out, ", \"%s%s\"]", EnterprisesOid, oidEntryOid(walk.list, entry));
    }
    std::fprintf(out, "],\n\"complete\": %s}\n", complete ? "true" : "false");
}

} // namespace

bool writeTreeListing(std::FILE* definitions, const char* mib, std::size_t mibLength,
                      std::FILE* out) {
    // The findings are the checker's to show; this walk only places.
    std::FILE* ignored = std::fopen(NullDevice, "w");
    if (ignored == nullptr)
        return false;
    TreeWalk walk{};
    startOidList(walk.list);
    walk.listing = oidListCollector(walk.list);
    const WalkObserver observer{headerAccepted, placed, &walk};
    FindingSink sink{ignored, "", 0, 0};
    const CheckResult result = checkDefinitionFile(definitions, sink, ignored, &observer);
    std::fclose(ignored);
    if (result == CheckResult::Read) {
        OidList written;
        startOidList(written);
        readTravixMib(written, mib, mibLength);
        const std::size_t count = entriesInMib(walk.list, written);
        const bool complete = count == written.count && !walk.list.outOfMemory &&
                              !walk.outOfMemory && !written.outOfMemory;
        writeItems(walk, count, complete, out);
        freeOidList(written);
    }
    freeOidList(walk.list);
    std::free(walk.letters);
    return result == CheckResult::Read && std::fflush(out) == 0 && !std::ferror(out);
}
