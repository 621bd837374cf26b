// Both lists are indexed by name and by OID, in sorted arrays of entry numbers; each released
// entry is then looked up twice.
#include "baseline.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Index {
    const OidList* list;
    std::uint32_t* byName;
    std::uint32_t* byOid;
    std::size_t count;
    std::size_t skipOid; // characters of every OID left out: the header's arcs, when relative
};

// qsort has no context argument; the index being sorted is held here for the comparisons.
const Index* sorting;

const char* nameOf(const Index& index, std::uint32_t entry) {
    return oidEntryName(*index.list, index.list->entries[entry]);
}

// The OID compared: below the build node when the headers differ (the header nodes are left
// out then).
const char* keyOf(const Index& index, std::uint32_t entry) {
    return oidEntryOid(*index.list, index.list->entries[entry]) + index.skipOid;
}

int byName(const void* a, const void* b) {
    return std::strcmp(nameOf(*sorting, *static_cast<const std::uint32_t*>(a)),
                       nameOf(*sorting, *static_cast<const std::uint32_t*>(b)));
}

int byOid(const void* a, const void* b) {
    return std::strcmp(keyOf(*sorting, *static_cast<const std::uint32_t*>(a)),
                       keyOf(*sorting, *static_cast<const std::uint32_t*>(b)));
}

bool buildIndex(Index& index, const OidList& list, std::size_t skipOid) {
    index.list = &list;
    index.skipOid = skipOid;
    index.count = 0;
    index.byName = static_cast<std::uint32_t*>(std::malloc((list.count + 1) * 4));
    index.byOid = static_cast<std::uint32_t*>(std::malloc((list.count + 1) * 4));
    if (index.byName == nullptr || index.byOid == nullptr)
        return false;
    for (std::size_t i = 0; i < list.count; ++i) {
        if (skipOid > 0 && list.entries[i].header)
            continue;
        index.byName[index.count] = index.byOid[index.count] = static_cast<std::uint32_t>(i);
        ++index.count;
    }
    sorting = &index;
    std::qsort(index.byName, index.count, 4, byName);
    std::qsort(index.byOid, index.count, 4, byOid);
    return true;
}

void freeIndex(Index& index) {
    std::free(index.byName);
    std::free(index.byOid);
}

// The first entry of `sorted` whose text (by `text`) is `wanted`; NoOidEntry when none.
std::uint32_t find(const Index& index, const std::uint32_t* sorted, const char* wanted,
                   const char* (*text)(const Index&, std::uint32_t)) {
    std::size_t low = 0;
    std::size_t high = index.count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (std::strcmp(text(index, sorted[middle]), wanted) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low < index.count && std::strcmp(text(index, sorted[low]), wanted) == 0 ? sorted[low]
                                                                                   : NoOidEntry;
}

void appendOid(Message& message, const OidList& list, const OidEntry& entry) {
    appendText(message, "1.3.6.1.4.1.");
    appendText(message, oidEntryOid(list, entry));
}

void appendName(Message& message, const OidList& list, const OidEntry& entry) {
    const char* name = oidEntryName(list, entry);
    appendQuoted(message, name, std::strlen(name));
}

struct Comparison {
    const OidList& released;
    const char* releasedPath;
    const OidList& current;
    FindingSink& sink;
    SourcePlace fallback; // where a finding without a line of its own goes: the build record
};

void noteReleased(Comparison& comparison, const OidEntry& entry) {
    Message message;
    clearMessage(message);
    appendName(message, comparison.released, entry);
    appendText(message, " is released here, at OID ");
    appendOid(message, comparison.released, entry);
    // The note names the baseline's file, not the one checked.
    const char* path = comparison.sink.path;
    comparison.sink.path = comparison.releasedPath;
    reportNote(comparison.sink, entry.place, message);
    comparison.sink.path = path;
}

const char* const Promise = ": a manager that has the released MIB reads the wrong value, "
                            "or none, under the old OID";

void compareEntry(Comparison& comparison, const Index& released, const Index& current,
                  std::uint32_t which) {
    const OidEntry& entry = comparison.released.entries[which];
    const char* name = oidEntryName(comparison.released, entry);
    const char* key = keyOf(released, which);
    const std::uint32_t sameName = find(current, current.byName, name, nameOf);
    const std::uint32_t sameOid = find(current, current.byOid, key, keyOf);
    if (sameName != NoOidEntry && std::strcmp(keyOf(current, sameName), key) == 0)
        return;
    Message message;
    if (sameName != NoOidEntry) {
        const OidEntry& moved = comparison.current.entries[sameName];
        clearMessage(message);
        appendName(message, comparison.current, moved);
        appendText(message, " now has OID ");
        appendOid(message, comparison.current, moved);
        appendText(message, ", released as ");
        appendOid(message, comparison.released, entry);
        appendText(message, Promise);
        appendText(message, "; keep the released records in their order (a subtree's records "
                            "together) and add new ones after them");
        reportFinding(comparison.sink, moved.place, CheckId::OidChanged, message);
    }
    if (sameOid != NoOidEntry) {
        const OidEntry& taken = comparison.current.entries[sameOid];
        clearMessage(message);
        appendText(message, "OID ");
        appendOid(message, comparison.current, taken);
        appendText(message, ", released for ");
        appendName(message, comparison.released, entry);
        appendText(message, ", now names ");
        appendName(message, comparison.current, taken);
        appendText(message, Promise);
        appendText(message, "; an OID once released is never given to another name");
        reportFinding(comparison.sink, taken.place, CheckId::OidReused, message);
    }
    if (sameName == NoOidEntry && sameOid == NoOidEntry) {
        clearMessage(message);
        appendText(message, "released ");
        appendName(message, comparison.released, entry);
        appendText(message, " (OID ");
        appendOid(message, comparison.released, entry);
        appendText(message, ") is gone");
        appendText(message, Promise);
        appendText(message, "; keep its record");
        reportFinding(comparison.sink, comparison.fallback, CheckId::OidRemoved, message);
    }
    noteReleased(comparison, entry);
}

} // namespace

bool compareWithBaseline(const OidList& released, const char* releasedPath, const OidList& current,
                         FindingSink& sink) {
    if (released.build == NoOidEntry || current.build == NoOidEntry)
        return true;
    const char* releasedBuild = oidEntryOid(released, released.entries[released.build]);
    const char* currentBuild = oidEntryOid(current, current.entries[current.build]);
    const bool sameHeader = std::strcmp(releasedBuild, currentBuild) == 0;
    const SourcePlace buildPlace = current.entries[current.build].place;
    if (!sameHeader) {
        Message message;
        clearMessage(message);
        appendText(message, "the header places the build node at 1.3.6.1.4.1.");
        appendText(message, currentBuild);
        appendText(message, ", the baseline at 1.3.6.1.4.1.");
        appendText(message, releasedBuild);
        appendText(message, ": a new version or build has a subtree of its own, so the OIDs "
                            "below the build node are compared");
        reportRemark(sink, buildPlace, message);
    }
    // Relative OIDs leave out the build node's arcs and the dot after them.
    Index releasedIndex{};
    Index currentIndex{};
    const bool indexed =
        buildIndex(releasedIndex, released, sameHeader ? 0 : std::strlen(releasedBuild) + 1) &&
        buildIndex(currentIndex, current, sameHeader ? 0 : std::strlen(currentBuild) + 1);
    if (indexed) {
        Comparison comparison{released, releasedPath, current, sink, buildPlace};
        for (std::size_t i = 0; i < released.count; ++i)
            if (sameHeader || !released.entries[i].header)
                compareEntry(comparison, releasedIndex, currentIndex,
                             static_cast<std::uint32_t>(i));
    }
    freeIndex(releasedIndex);
    freeIndex(currentIndex);
    return indexed;
}
