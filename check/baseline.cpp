// Each entry of the file checked is first told apart (kept, moved, new, inserted, renamed); a
// run of inserted records and the released ones it moves are then one cause, told once, and
// what is left is told entry by entry from the released side.
#include "baseline.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::uint32_t NoOidEntry = NoPlacedEntry;

// An entry as compared: its name, the name as compared (its key) and the arcs of its OID below
// `enterprises`, computed from the placed tree once for the comparison.
struct ComparedEntry {
    std::string name;
    std::string key;
    std::string oid;
    SourcePlace place;
    std::uint32_t parent;
    bool header;
};

struct ComparedList {
    std::vector<ComparedEntry> entries;
    std::size_t count;
    std::uint32_t build;
    bool descriptors;
};

ComparedList compared(const PlacedTree& tree) {
    ComparedList list{{}, tree.entries.size(), tree.build, tree.names == PlacedNames::Descriptors};
    list.entries.reserve(tree.entries.size());
    for (std::size_t i = 0; i < tree.entries.size(); ++i) {
        const PlacedEntry& entry = tree.entries[i];
        std::string name = travixName(tree, entry);
        std::string key = name;
        list.entries.push_back(
            ComparedEntry{std::move(name), std::move(key),
                          arcsBelowEnterprises(tree, static_cast<std::uint32_t>(i)),
                          entryPlace(entry), entry.parent, entry.kind == PlacedKind::Header});
    }
    return list;
}

const char* oidEntryName(const ComparedList&, const ComparedEntry& entry) {
    return entry.name.c_str();
}

const char* oidEntryKey(const ComparedList&, const ComparedEntry& entry) {
    return entry.key.c_str();
}

const char* oidEntryOid(const ComparedList&, const ComparedEntry& entry) {
    return entry.oid.c_str();
}

// Compares names as SMIv2 descriptors: every entry's key becomes its name without '-', '_' and
// '.', in lower case ("if-table-if-entry" and "ifTableIfEntry" both "iftableifentry"), less its
// first `skip` characters (a descriptor prefix).
void foldOidKeys(ComparedList& list, std::size_t skip) {
    for (ComparedEntry& entry : list.entries) {
        entry.key.clear();
        std::size_t seen = 0;
        for (const char byte : entry.name) {
            if (byte == '-' || byte == '_' || byte == '.')
                continue;
            if (seen++ < skip)
                continue;
            entry.key += byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
        }
    }
}

bool oidHeaderEntries(const ComparedList& list, std::uint32_t (&header)[4]) {
    std::uint32_t at = list.build;
    for (int level = 3; level >= 0; --level) {
        if (at == NoOidEntry)
            return false;
        header[level] = at;
        at = list.entries[at].parent;
    }
    return true;
}

enum class Fate {
    Kept,     // a released name at its released OID
    Moved,    // a released name at another OID
    Fresh,    // a new name at an OID never released
    Inserted, // a new name at a released OID whose released name is now elsewhere
    Renamed,  // a new name at a released OID whose released name is gone
    Header,   // a header node, not compared (a new version or build)
};

struct Side {
    const ComparedList& list;
    std::size_t skipOid; // characters of every OID left out: the header's arcs, when relative
    std::unordered_map<std::string_view, std::uint32_t> byKey;
    std::unordered_map<std::string_view, std::uint32_t> byOid;
};

const char* oidOf(const Side& side, std::uint32_t entry) {
    return oidEntryOid(side.list, side.list.entries[entry]) + side.skipOid;
}

std::uint32_t find(const std::unordered_map<std::string_view, std::uint32_t>& map,
                   const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? NoOidEntry : found->second;
}

void index(Side& side, bool relative) {
    for (std::size_t i = 0; i < side.list.count; ++i) {
        if (relative && side.list.entries[i].header)
            continue;
        const auto entry = static_cast<std::uint32_t>(i);
        // The first of a name or an OID counts, as travix's own lookups take the first.
        side.byKey.emplace(oidEntryKey(side.list, side.list.entries[i]), entry);
        side.byOid.emplace(oidOf(side, entry), entry);
    }
}

void appendOid(Message& message, const ComparedList& list, const ComparedEntry& entry) {
    appendText(message, "1.3.6.1.4.1.");
    appendText(message, oidEntryOid(list, entry));
}

void appendName(Message& message, const ComparedList& list, const ComparedEntry& entry) {
    const char* name = oidEntryName(list, entry);
    appendQuoted(message, name, std::strlen(name));
}

struct Comparison {
    Side& released;
    const char* releasedPath;
    Side& current;
    FindingSink& sink;
    SourcePlace fallback;    // where a finding without a line of its own goes: the build record
    std::vector<Fate> fates; // of each current entry
    std::vector<std::uint32_t> counterpart; // of each current entry: its released name's, or
                                            // the released entry its OID was given to
    std::vector<bool> told;                 // of each current entry: a finding has told its fate
};

const ComparedEntry& currentEntry(const Comparison& comparison, std::uint32_t entry) {
    return comparison.current.list.entries[entry];
}

const ComparedEntry& releasedEntry(const Comparison& comparison, std::uint32_t entry) {
    return comparison.released.list.entries[entry];
}

// A note at the released definition, in the baseline's file.
void noteInBaseline(Comparison& comparison, std::uint32_t entry, const char* after,
                    const Message* more) {
    const ComparedEntry& released = releasedEntry(comparison, entry);
    Message message;
    clearMessage(message);
    appendName(message, comparison.released.list, released);
    appendText(message, " is released here, at OID ");
    appendOid(message, comparison.released.list, released);
    appendText(message, after);
    if (more != nullptr)
        appendText(message, more->text);
    const char* path = comparison.sink.path;
    comparison.sink.path = comparison.releasedPath;
    reportNote(comparison.sink, released.place, message);
    comparison.sink.path = path;
}

void noteReleased(Comparison& comparison, std::uint32_t entry) {
    noteInBaseline(comparison, entry, "", nullptr);
}

const char* const Promise = ": a manager that has the released MIB reads the wrong value, "
                            "or none, under the old OID";

void decideFates(Comparison& comparison, bool relative) {
    const ComparedList& current = comparison.current.list;
    comparison.fates.assign(current.count, Fate::Header);
    comparison.counterpart.assign(current.count, NoOidEntry);
    comparison.told.assign(current.count, false);
    for (std::uint32_t i = 0; i < current.count; ++i) {
        if (relative && current.entries[i].header)
            continue;
        const char* oid = oidOf(comparison.current, i);
        const std::uint32_t sameName =
            find(comparison.released.byKey, oidEntryKey(current, current.entries[i]));
        if (sameName != NoOidEntry) {
            const bool kept = std::strcmp(oidOf(comparison.released, sameName), oid) == 0;
            comparison.fates[i] = kept ? Fate::Kept : Fate::Moved;
            comparison.counterpart[i] = sameName;
            continue;
        }
        const std::uint32_t sameOid = find(comparison.released.byOid, oid);
        comparison.counterpart[i] = sameOid;
        if (sameOid == NoOidEntry) {
            comparison.fates[i] = Fate::Fresh;
            continue;
        }
        const char* releasedKey =
            oidEntryKey(comparison.released.list, releasedEntry(comparison, sameOid));
        comparison.fates[i] = find(comparison.current.byKey, releasedKey) != NoOidEntry
                                  ? Fate::Inserted
                                  : Fate::Renamed;
    }
}

// One finding for a run of new records before released ones: from the first inserted record,
// the entries that follow it in the file while they are new or moved.
void tellInsertions(Comparison& comparison) {
    const std::size_t count = comparison.fates.size();
    for (std::size_t first = 0; first < count; ++first) {
        if (comparison.fates[first] != Fate::Inserted)
            continue;
        // The run ends at its last inserted or moved entry: new records after it are appended.
        std::size_t end = first + 1;
        for (std::size_t i = first; i < count; ++i) {
            const Fate fate = comparison.fates[i];
            if (fate == Fate::Moved || fate == Fate::Inserted)
                end = i + 1;
            else if (fate != Fate::Fresh && fate != Fate::Header)
                break;
        }
        std::size_t added = 0;
        std::vector<std::uint32_t> moved;
        for (std::size_t i = first; i < end; ++i) {
            if (comparison.fates[i] == Fate::Moved)
                moved.push_back(static_cast<std::uint32_t>(i));
            else if (comparison.fates[i] != Fate::Header)
                ++added;
            comparison.told[i] = true;
        }
        const ComparedEntry& start = currentEntry(comparison, static_cast<std::uint32_t>(first));
        const std::uint32_t taken = comparison.counterpart[first];
        Message message;
        clearMessage(message);
        appendName(message, comparison.current.list, start);
        if (added > 1) {
            appendText(message, " and ");
            appendNumber(message, static_cast<std::int64_t>(added - 1));
            appendText(message, added == 2 ? " more new record" : " more new records");
        }
        appendText(message, added > 1 ? " come before released records: OID "
                                      : " comes before released records: OID ");
        appendOid(message, comparison.current.list, start);
        appendText(message, ", released for ");
        appendName(message, comparison.released.list, releasedEntry(comparison, taken));
        appendText(message, ", now names it");
        if (!moved.empty()) {
            appendText(message, ", and ");
            appendNumber(message, static_cast<std::int64_t>(moved.size()));
            appendText(message, moved.size() == 1 ? " released name moves to another OID"
                                                  : " released names move to other OIDs");
        }
        appendText(message, ": a manager that has the released MIB reads the wrong value, or "
                            "none, under the old OIDs; move the new records after the released "
                            "ones (a subtree's records together)");
        reportFinding(comparison.sink, start.place, CheckId::OidReused, message);
        // Notes at the released OID taken, and at the first and last of the names moved.
        bool takenNoted = false;
        for (std::size_t m = 0; m < moved.size(); ++m) {
            if (m != 0 && m + 1 != moved.size())
                continue;
            const std::uint32_t entry = moved[m];
            const std::uint32_t released = comparison.counterpart[entry];
            clearMessage(message);
            appendText(message, "; it now has OID ");
            appendOid(message, comparison.current.list, currentEntry(comparison, entry));
            if (moved.size() == 1) {
                appendText(message, ", the one name moved");
            } else {
                appendText(message, m == 0 ? ", the first of the " : ", the last of the ");
                appendNumber(message, static_cast<std::int64_t>(moved.size()));
                appendText(message, " names moved");
            }
            takenNoted = takenNoted || released == taken;
            noteInBaseline(comparison, released,
                           released == taken ? ", which the new record takes" : "", &message);
        }
        if (!takenNoted)
            noteInBaseline(comparison, taken, ", which the new record takes", nullptr);
        first = end - 1;
    }
}

// A new name at a released OID whose released name is gone: the value is still the right one.
// A renamed node renames what is under it; that is told with it.
void tellRenames(Comparison& comparison) {
    const ComparedList& current = comparison.current.list;
    const std::size_t count = comparison.fates.size();
    std::vector<std::size_t> under(count, 0);
    std::vector<bool> inRenamed(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (comparison.fates[i] != Fate::Renamed || comparison.told[i])
            continue;
        std::uint32_t top = NoOidEntry;
        for (std::uint32_t up = current.entries[i].parent; up != NoOidEntry;
             up = current.entries[up].parent)
            if (comparison.fates[up] == Fate::Renamed && !comparison.told[up])
                top = up;
        if (top != NoOidEntry) {
            ++under[top];
            inRenamed[i] = true;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (comparison.fates[i] != Fate::Renamed || comparison.told[i])
            continue;
        comparison.told[i] = true;
        if (inRenamed[i])
            continue;
        const ComparedEntry& entry = currentEntry(comparison, static_cast<std::uint32_t>(i));
        const std::uint32_t released = comparison.counterpart[i];
        Message message;
        clearMessage(message);
        appendText(message, "OID ");
        appendOid(message, current, entry);
        appendText(message, ", released for ");
        appendName(message, comparison.released.list, releasedEntry(comparison, released));
        appendText(message, ", is now named ");
        appendName(message, current, entry);
        if (under[i] > 0) {
            appendText(message, ", and so are the ");
            appendNumber(message, static_cast<std::int64_t>(under[i]));
            appendText(message, under[i] == 1 ? " name under it" : " names under it");
        }
        appendText(message, ": a manager still reads the right value under the OID, but a "
                            "lookup by the released name (a script's snmpget, a MIB browser's "
                            "search) no longer finds it; keep the released name unless the "
                            "rename is meant");
        reportFinding(comparison.sink, entry.place, CheckId::OidRenamed, message);
        noteReleased(comparison, released);
    }
}

// What no finding above told, from the released side, entry by entry.
void tellReleased(Comparison& comparison, std::uint32_t which) {
    const ComparedEntry& entry = releasedEntry(comparison, which);
    const char* key = oidOf(comparison.released, which);
    const std::uint32_t sameName =
        find(comparison.current.byKey, oidEntryKey(comparison.released.list, entry));
    const std::uint32_t sameOid = find(comparison.current.byOid, key);
    if (sameName != NoOidEntry && std::strcmp(oidOf(comparison.current, sameName), key) == 0)
        return;
    const bool movedUntold = sameName != NoOidEntry && !comparison.told[sameName];
    const bool takenUntold = sameOid != NoOidEntry && !comparison.told[sameOid];
    const bool gone = sameName == NoOidEntry && sameOid == NoOidEntry;
    if (!movedUntold && !takenUntold && !gone)
        return;
    Message message;
    if (movedUntold) {
        const ComparedEntry& moved = currentEntry(comparison, sameName);
        clearMessage(message);
        appendName(message, comparison.current.list, moved);
        appendText(message, " now has OID ");
        appendOid(message, comparison.current.list, moved);
        appendText(message, ", released as ");
        appendOid(message, comparison.released.list, entry);
        appendText(message, Promise);
        appendText(message, "; keep the released records in their order (a subtree's records "
                            "together) and add new ones after them");
        reportFinding(comparison.sink, moved.place, CheckId::OidChanged, message);
    }
    if (takenUntold) {
        const ComparedEntry& taken = currentEntry(comparison, sameOid);
        clearMessage(message);
        appendText(message, "OID ");
        appendOid(message, comparison.current.list, taken);
        appendText(message, ", released for ");
        appendName(message, comparison.released.list, entry);
        appendText(message, ", now names ");
        appendName(message, comparison.current.list, taken);
        appendText(message, Promise);
        appendText(message, "; an OID once released is never given to another name");
        reportFinding(comparison.sink, taken.place, CheckId::OidReused, message);
    }
    if (gone) {
        clearMessage(message);
        appendText(message, "released ");
        appendName(message, comparison.released.list, entry);
        appendText(message, " (OID ");
        appendOid(message, comparison.released.list, entry);
        appendText(message, ") is gone");
        appendText(message, Promise);
        appendText(message, "; keep its record");
        reportFinding(comparison.sink, comparison.fallback, CheckId::OidRemoved, message);
    }
    noteReleased(comparison, which);
}

void appendDevice(Message& message, const ComparedList& list, const std::uint32_t (&header)[4]) {
    const ComparedEntry& enterprise = list.entries[header[0]];
    const ComparedEntry& unit = list.entries[header[1]];
    appendText(message, "enterprise ");
    appendName(message, list, enterprise);
    appendText(message, " ");
    appendText(message, oidEntryOid(list, enterprise));
    appendText(message, ", unit ");
    appendName(message, list, unit);
    appendText(message, " ");
    const char* unitOid = oidEntryOid(list, unit);
    appendText(message, unitOid + std::strlen(oidEntryOid(list, enterprise)) + 1);
}

// Names from a strict module are descriptors, perhaps after a prefix: both sides are compared
// in the folded form, the baseline's less the prefix its enterprise descriptor shows.
void foldForDescriptors(ComparedList& released, ComparedList& current) {
    std::uint32_t releasedHeader[4];
    std::uint32_t currentHeader[4];
    foldOidKeys(released, 0);
    foldOidKeys(current, 0);
    if (!oidHeaderEntries(released, releasedHeader) || !oidHeaderEntries(current, currentHeader))
        return;
    const std::string_view withPrefix = oidEntryKey(released, released.entries[releasedHeader[0]]);
    const std::string_view enterprise = oidEntryKey(current, current.entries[currentHeader[0]]);
    const bool prefixed = withPrefix.size() > enterprise.size() &&
                          withPrefix.substr(withPrefix.size() - enterprise.size()) == enterprise;
    if (prefixed)
        foldOidKeys(released, withPrefix.size() - enterprise.size());
}

} // namespace

BaselineOutcome compareWithBaseline(const PlacedTree& releasedTree, const char* releasedPath,
                                    const PlacedTree& currentTree, FindingSink& sink,
                                    Message& why) {
    ComparedList released = compared(releasedTree);
    ComparedList current = compared(currentTree);
    if (released.descriptors)
        foldForDescriptors(released, current);
    std::uint32_t releasedHeader[4];
    std::uint32_t currentHeader[4];
    if (!oidHeaderEntries(released, releasedHeader) || !oidHeaderEntries(current, currentHeader))
        return BaselineOutcome::Compared;
    const auto keyOf = [](const ComparedList& list, std::uint32_t entry) {
        return std::string_view(oidEntryKey(list, list.entries[entry]));
    };
    const auto oidOfEntry = [](const ComparedList& list, std::uint32_t entry) {
        return std::string_view(oidEntryOid(list, list.entries[entry]));
    };
    // The unit's OID holds the enterprise's number and its own.
    if (keyOf(released, releasedHeader[0]) != keyOf(current, currentHeader[0]) ||
        keyOf(released, releasedHeader[1]) != keyOf(current, currentHeader[1]) ||
        oidOfEntry(released, releasedHeader[1]) != oidOfEntry(current, currentHeader[1])) {
        clearMessage(why);
        appendText(why, "the file is of ");
        appendDevice(why, current, currentHeader);
        appendText(why, "; the baseline is of ");
        appendDevice(why, released, releasedHeader);
        appendText(why, ": a baseline guards the released OIDs of its own device only, so "
                        "give each device's file its own baseline");
        return BaselineOutcome::OtherDevice;
    }
    const char* releasedBuild = oidEntryOid(released, released.entries[released.build]);
    const char* currentBuild = oidEntryOid(current, current.entries[current.build]);
    const bool relative = std::strcmp(releasedBuild, currentBuild) != 0;
    const SourcePlace buildPlace = current.entries[current.build].place;
    if (relative) {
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
    Side releasedSide{released, relative ? std::strlen(releasedBuild) + 1 : 0, {}, {}};
    Side currentSide{current, relative ? std::strlen(currentBuild) + 1 : 0, {}, {}};
    index(releasedSide, relative);
    index(currentSide, relative);
    Comparison comparison{releasedSide, releasedPath, currentSide, sink, buildPlace, {}, {}, {}};
    decideFates(comparison, relative);
    tellInsertions(comparison);
    tellRenames(comparison);
    for (std::size_t i = 0; i < released.count; ++i)
        if (!relative || !released.entries[i].header)
            tellReleased(comparison, static_cast<std::uint32_t>(i));
    return BaselineOutcome::Compared;
}
