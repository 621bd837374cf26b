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

// An entry's OID, whole, as messages give it.
std::string oidText(const ComparedList& list, const ComparedEntry& entry) {
    return std::string("1.3.6.1.4.1.") + oidEntryOid(list, entry);
}

// An entry's name, as messages quote it.
std::string nameText(const ComparedList& list, const ComparedEntry& entry) {
    const char* name = oidEntryName(list, entry);
    return escapedText(name, std::strlen(name));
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

// A note at the released definition, in the baseline's file: ReleasedHere, with what a new record
// or a moved name did to it.
void noteReleased(Comparison& comparison, Finding& finding, std::uint32_t entry,
                  bool takenByNew = false, std::uint64_t movedSaid = 0,
                  const std::string& movedOid = std::string(), std::size_t movedCount = 0) {
    const ComparedEntry& released = releasedEntry(comparison, entry);
    addNote(finding, MessageId::ReleasedHere, released.place,
            {nameText(comparison.released.list, released),
             oidText(comparison.released.list, released), takenByNew, movedSaid, movedOid,
             static_cast<std::uint64_t>(movedCount)},
            comparison.releasedPath);
}

// 0 for none, 1 for one, 2 for more: the count of a %select{|one|more}.
std::uint64_t howMany(std::size_t count) {
    return count < 2 ? count : 2;
}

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
        Finding finding =
            makeFinding(comparison.sink, MessageId::RecordsInsertedBefore, start.place,
                        {nameText(comparison.current.list, start), howMany(added - 1), added - 1,
                         added > 1, oidText(comparison.current.list, start),
                         nameText(comparison.released.list, releasedEntry(comparison, taken)),
                         moved.size(), howMany(moved.size())});
        // Notes at the released OID taken, and at the first and last of the names moved.
        bool takenNoted = false;
        for (std::size_t m = 0; m < moved.size(); ++m) {
            if (m != 0 && m + 1 != moved.size())
                continue;
            const std::uint32_t entry = moved[m];
            const std::uint32_t released = comparison.counterpart[entry];
            const std::uint64_t said = moved.size() == 1 ? 1 : m == 0 ? 2 : 3;
            takenNoted = takenNoted || released == taken;
            noteReleased(comparison, finding, released, released == taken, said,
                         oidText(comparison.current.list, currentEntry(comparison, entry)),
                         moved.size());
        }
        if (!takenNoted)
            noteReleased(comparison, finding, taken, true);
        report(comparison.sink, std::move(finding));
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
        Finding finding =
            makeFinding(comparison.sink, MessageId::OidNamedAnew, entry.place,
                        {oidText(current, entry),
                         nameText(comparison.released.list, releasedEntry(comparison, released)),
                         nameText(current, entry), howMany(under[i]), under[i]});
        noteReleased(comparison, finding, released);
        report(comparison.sink, std::move(finding));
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
    // Each finding gets the note at the released entry; only the last one told shows it.
    std::vector<Finding> findings;
    if (movedUntold) {
        const ComparedEntry& moved = currentEntry(comparison, sameName);
        findings.push_back(makeFinding(comparison.sink, MessageId::NameMoved, moved.place,
                                       {nameText(comparison.current.list, moved),
                                        oidText(comparison.current.list, moved),
                                        oidText(comparison.released.list, entry)}));
    }
    if (takenUntold) {
        const ComparedEntry& taken = currentEntry(comparison, sameOid);
        findings.push_back(makeFinding(comparison.sink, MessageId::OidTaken, taken.place,
                                       {oidText(comparison.current.list, taken),
                                        nameText(comparison.released.list, entry),
                                        nameText(comparison.current.list, taken)}));
    }
    if (gone)
        findings.push_back(makeFinding(
            comparison.sink, MessageId::ReleasedGone, comparison.fallback,
            {nameText(comparison.released.list, entry), oidText(comparison.released.list, entry)}));
    noteReleased(comparison, findings.back(), which);
    for (Finding& finding : findings)
        report(comparison.sink, std::move(finding));
}

// The enterprise's and the unit's names and numbers, as BaselineOfOtherDevice takes them.
void addDevice(std::vector<MessageArg>& arguments, const ComparedList& list,
               const std::uint32_t (&header)[4]) {
    const ComparedEntry& enterprise = list.entries[header[0]];
    const ComparedEntry& unit = list.entries[header[1]];
    const char* unitOid = oidEntryOid(list, unit);
    arguments.emplace_back(nameText(list, enterprise));
    arguments.emplace_back(oidEntryOid(list, enterprise));
    arguments.emplace_back(nameText(list, unit));
    arguments.emplace_back(unitOid + std::strlen(oidEntryOid(list, enterprise)) + 1);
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
                                    std::string& why) {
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
        std::vector<MessageArg> arguments;
        addDevice(arguments, current, currentHeader);
        addDevice(arguments, released, releasedHeader);
        why = messageText(MessageId::BaselineOfOtherDevice, arguments);
        return BaselineOutcome::OtherDevice;
    }
    const char* releasedBuild = oidEntryOid(released, released.entries[released.build]);
    const char* currentBuild = oidEntryOid(current, current.entries[current.build]);
    const bool relative = std::strcmp(releasedBuild, currentBuild) != 0;
    const SourcePlace buildPlace = current.entries[current.build].place;
    if (relative) {
        remark(sink, MessageId::BuildNodeMoved, buildPlace,
               std::string("1.3.6.1.4.1.") + currentBuild,
               std::string("1.3.6.1.4.1.") + releasedBuild);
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
