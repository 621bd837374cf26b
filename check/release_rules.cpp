// Released and current objects are matched by their OID below the build node for type letters
// (a new version or build keeps its objects' arcs), and by their path for annotations, which are
// keyed by paths. What an object does not give is its letter's default: an access, a status or a
// range left out is the one the module writes.
#include "release_rules.h"

#include "annotation_findings.h"
#include "annotation_types.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The arcs below the build node: what a new version or build keeps of its released objects.
std::string belowBuild(const PlacedTree& tree, std::uint32_t index) {
    const std::string build = arcsBelowEnterprises(tree, tree.build);
    const std::string oid = arcsBelowEnterprises(tree, index);
    return oid.compare(0, build.size(), build) == 0 ? oid.substr(build.size()) : std::string();
}

std::string quoted(const std::string& text) {
    return escapedText(text.data(), text.size());
}

// What the module writes for the object: the annotation's word, or the letter's.
std::string accessOf(const ObjectAnnotation* annotation, char letter) {
    // Without a given access, a 'q' object is read-only and every other letter is read-write. A
    // null annotation also takes these defaults.
    if (annotation != nullptr && annotation->access.given)
        return annotation->access.text;
    return letter == 'q' ? "read-only" : "read-write";
}

std::string statusOf(const ObjectAnnotation* annotation) {
    // A status that is not given is "current".
    return annotation != nullptr && annotation->status.given ? annotation->status.text : "current";
}

// current ranks 0, deprecated 1 and obsolete 2, and any other word ranks as current. Moving
// towards obsolete is allowed; only a step back, such as deprecated to current (1 to 0), is told.
int statusRank(const std::string& status) {
    return status == "obsolete" ? 2 : status == "deprecated" ? 1 : 0;
}

using Intervals = std::vector<std::pair<std::int64_t, std::int64_t>>;

// The values (or lengths) the object takes: its range or size, else its syntax's bounds.
Intervals allowed(const ObjectAnnotation* annotation, char letter) {
    // A given range wins over a given size. With neither, the syntax's low..high for the letter is
    // used. The result is sorted by low, then high, which covers relies on.
    Intervals intervals;
    const AnnotatedIntervals* given = nullptr;
    if (annotation != nullptr)
        given = annotation->range.given  ? &annotation->range
                : annotation->size.given ? &annotation->size
                                         : nullptr;
    if (given != nullptr) {
        for (const AnnotatedInterval& interval : given->intervals)
            intervals.emplace_back(interval.low, interval.high);
    } else {
        const SyntaxRow& syntax = annotatedSyntax(annotation, letter);
        intervals.emplace_back(syntax.low, syntax.high);
    }
    std::sort(intervals.begin(), intervals.end());
    return intervals;
}

// Whether every value of `released` is in `now`, both sorted.
bool covers(const Intervals& now, const Intervals& released) {
    // Merges the current intervals that overlap or touch, then requires each released interval to
    // lie inside one merged span. (1..5) and (6..9) merge to (1..9), so they cover a released
    // (1..9). (1..5) and (7..9) do not.
    Intervals merged;
    for (const auto& interval : now)
        if (!merged.empty() && interval.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, interval.second);
        else
            merged.push_back(interval);
    return std::all_of(released.begin(), released.end(), [&merged](const auto& interval) {
        return std::any_of(merged.begin(), merged.end(), [&interval](const auto& span) {
            return span.first <= interval.first && interval.second <= span.second;
        });
    });
}

std::string intervalsText(const Intervals& intervals) {
    std::string text;
    // Writes each single value once, and a span as low..high: "(0..10 | 20)".
    for (const auto& [low, high] : intervals) {
        if (!text.empty())
            text += " | ";
        text += std::to_string(low);
        if (high != low)
            text += ".." + std::to_string(high);
    }
    return "(" + text + ")";
}

// Holds what every tell needs: the released annotations for the note's file, the current
// annotations file's path and text for findings placed in it, and the sink.
struct Comparing {
    const ReleasedAnnotations& released;
    const char* path;
    const std::string& text;
    FindingSink& sink;
};

// Tells a change at `place` in the annotations file, or at the record `record` when the object's
// table is gone, with a note at the release's `releasedPlace`.
void tell(Comparing& comparing, MessageId id, bool inAnnotations, SourcePlace place,
          std::vector<MessageArg> arguments, const std::string& path, SourcePlace releasedPlace,
          const std::string& releasedWhat) {
    // Asked before anything is built, so no finding is made for one that is not admitted.
    if (!admitFinding(comparing.sink, messageInfo(id).check, messageSeverity(id)))
        return;
    // A finding in the annotations file is placed with that file's path and text. Otherwise it
    // points at the object's record in the definition file.
    Finding finding = inAnnotations
                          ? makeAnnotationFinding(comparing.sink, comparing.path, comparing.text,
                                                  id, place, std::move(arguments))
                          : makeFinding(comparing.sink, id, place, std::move(arguments));
    // The note names the released annotations file and what the object was released with, e.g.
    // "MAX-ACCESS read-only".
    addNote(finding, MessageId::ReleasedWith, releasedPlace, {quoted(path), releasedWhat},
            comparing.released.path);
    showFinding(comparing.sink, finding);
}

// Where a change of a key is told: at the key now, else at the object's table, else at its record.
struct Where {
    bool inAnnotations;
    SourcePlace place;
};

// No current annotation places the change at the record. Otherwise it goes to the key's place when
// the key is given, else to the object's table. keyPlace is used only when `given` is true.
Where whereIs(const ObjectAnnotation* now, bool given, SourcePlace keyPlace, SourcePlace record) {
    if (now == nullptr)
        return Where{false, record};
    return Where{true, given ? keyPlace : now->place};
}

// Uses the same choice in the released file: the key's place, or the object's table when the
// release left the key to its default.
SourcePlace releasedAt(const ObjectAnnotation& was, bool given, SourcePlace keyPlace) {
    return given ? keyPlace : was.place;
}

// Five independent comparisons, each able to tell one change. Any change of access is told. For
// status, only a step back. Units are told when removed or changed, but not when added.
// Enumeration labels are told when dropped or renumbered, but not when added. A range or size is
// told when narrowed, but not when widened. Both sides take their defaults from `letter`, the
// current record's letter.
void compareObject(Comparing& comparing, const std::string& path, const ObjectAnnotation& was,
                   const ObjectAnnotation* now, char letter, SourcePlace record) {
    const std::string name = quoted(path);
    const std::string accessBefore = accessOf(&was, letter);
    const std::string accessNow = accessOf(now, letter);
    // For example, a released 'q' object with no access is read-only. If it now gives
    // "read-write", the change is told at that key.
    if (accessBefore != accessNow) {
        const bool given = now != nullptr && now->access.given;
        const Where where = whereIs(now, given, given ? now->access.place : record, record);
        tell(comparing, MessageId::ReleasedAccessChanged, where.inAnnotations, where.place,
             {name, accessBefore, accessNow}, path,
             releasedAt(was, was.access.given, was.access.place), "MAX-ACCESS " + accessBefore);
    }
    const std::string statusBefore = statusOf(&was);
    const std::string statusNow = statusOf(now);
    if (statusRank(statusNow) < statusRank(statusBefore)) {
        const bool given = now != nullptr && now->status.given;
        const Where where = whereIs(now, given, given ? now->status.place : record, record);
        tell(comparing, MessageId::ReleasedStatusReverted, where.inAnnotations, where.place,
             {name, statusBefore, statusNow}, path,
             releasedAt(was, was.status.given, was.status.place), "STATUS " + statusBefore);
    }
    // Units added where none were released pass this test. When the current units are missing,
    // `given` is false and the new value argument is empty.
    if (was.units.given &&
        (now == nullptr || !now->units.given || now->units.text != was.units.text)) {
        const bool given = now != nullptr && now->units.given;
        const Where where = whereIs(now, given, given ? now->units.place : record, record);
        tell(comparing, MessageId::ReleasedUnitsChanged, where.inAnnotations, where.place,
             {name, quoted(was.units.text), given, given ? quoted(now->units.text) : ""}, path,
             was.units.place, "UNITS \"" + quoted(was.units.text) + "\"");
    }
    // Looks up each released label among the current ones; with duplicates, the last match wins.
    // The change is told at the current label, else at the enumeration, else at the record. For
    // example, released up(1) and now up(2) is told at the current up.
    for (const NamedNumber& label : was.enumeration) {
        const NamedNumber* kept = nullptr;
        if (now != nullptr)
            for (const NamedNumber& candidate : now->enumeration)
                if (candidate.label == label.label)
                    kept = &candidate;
        if (kept != nullptr && kept->number == label.number)
            continue;
        const bool given = now != nullptr && now->enumerationGiven;
        const Where where = whereIs(now, given,
                                    kept != nullptr ? kept->place
                                    : given         ? now->enumerationPlace
                                                    : record,
                                    record);
        const std::string labelText = quoted(label.label);
        tell(comparing, MessageId::ReleasedLabelChanged, where.inAnnotations, where.place,
             {name, labelText, label.number, kept != nullptr, kept != nullptr ? kept->number : 0},
             path, label.place, labelText + "(" + std::to_string(label.number) + ")");
    }
    // Named numbers are an enumeration's values: its range is theirs, compared above.
    if (!was.enumeration.empty() || (now != nullptr && !now->enumeration.empty()))
        return;
    // Reached only when neither side has an enumeration. A side without range or size uses its
    // syntax's bounds, so a released (0..100) against a current (0..50) is narrowed.
    const Intervals before = allowed(&was, letter);
    const Intervals after = allowed(now, letter);
    if (!covers(after, before)) {
        const bool wasGiven = was.range.given || was.size.given;
        const SourcePlace wasPlace = was.range.given ? was.range.place : was.size.place;
        const bool given = now != nullptr && (now->range.given || now->size.given);
        const SourcePlace nowPlace =
            given ? (now->range.given ? now->range.place : now->size.place) : record;
        const Where where = whereIs(now, given, nowPlace, record);
        // The base stays Integer when letterBase does not know the letter, so the change is worded
        // as a range. Only a String base is worded as a size.
        SyntaxBase base = SyntaxBase::Integer;
        letterBase(letter, base);
        const char* what = base == SyntaxBase::String ? "size" : "range";
        tell(comparing, MessageId::ReleasedRangeNarrowed, where.inAnnotations, where.place,
             {name, what, intervalsText(before), intervalsText(after)}, path,
             releasedAt(was, wasGiven, wasPlace), std::string(what) + " " + intervalsText(before));
    }
}

} // namespace

// Both trees need a build node, because objects are matched by their arcs below it. Released
// objects without a letter are left out.
void checkReleasedTypes(const PlacedTree& released, const char* releasedPath,
                        const PlacedTree& current, FindingSink& sink) {
    if (released.build == NoPlacedEntry || current.build == NoPlacedEntry)
        return;
    // Objects with the same arcs below the build share a key, and emplace keeps the first of them.
    std::unordered_map<std::string, std::uint32_t> releasedObjects;
    for (std::size_t i = 0; i < released.entries.size(); ++i)
        if (released.entries[i].kind == PlacedKind::Object && released.entries[i].letter != '\0')
            releasedObjects.emplace(belowBuild(released, static_cast<std::uint32_t>(i)),
                                    static_cast<std::uint32_t>(i));
    if (releasedObjects.empty())
        return;
    for (std::size_t i = 0; i < current.entries.size(); ++i) {
        const PlacedEntry& entry = current.entries[i];
        if (entry.kind != PlacedKind::Object)
            continue;
        const auto found = releasedObjects.find(belowBuild(current, static_cast<std::uint32_t>(i)));
        if (found == releasedObjects.end())
            continue;
        const PlacedEntry& was = released.entries[found->second];
        // A change of letter within the same base, such as two letters that are both Integer, is
        // not told.
        if (was.letter == entry.letter)
            continue;
        SyntaxBase before = SyntaxBase::Integer;
        SyntaxBase after = SyntaxBase::Integer;
        // An unknown letter is the walk's finding (unknown-type), not a change of type.
        if (!letterBase(was.letter, before) || !letterBase(entry.letter, after) || before == after)
            continue;
        const std::string name = escapedText(entry.name, entry.nameLength);
        if (!admitFinding(sink, CheckId::TypeChanged, Severity::Error))
            continue;
        // The finding is placed at the current record, with a note at the released object's place
        // in `releasedPath`.
        Finding finding =
            makeFinding(sink, MessageId::ReleasedTypeChanged, entryPlace(entry),
                        {name, escapedText(&was.letter, 1), escapedText(&entry.letter, 1),
                         baseName(before), baseName(after)});
        addNote(finding, MessageId::ReleasedWith, entryPlace(was),
                {escapedText(was.name, was.nameLength),
                 std::string("type letter '") + escapedText(&was.letter, 1) + "'"},
                releasedPath);
        showFinding(sink, finding);
    }
}

// Errors are written to `err` after the program's name. When errno is 0, the message is "read
// error" instead of strerror's text.
bool readReleasedAnnotations(const char* program, const char* path, ReleasedAnnotations& released,
                             std::FILE* err) {
    std::string text;
    if (!readAnnotationsFile(path, text)) {
        std::fprintf(err, "%s: cannot read %s: %s\n", program, path,
                     errno != 0 ? std::strerror(errno) : "read error");
        return false;
    }
    std::vector<AnnotationFinding> found;
    readAnnotations(text, released.annotations, found);
    // Only a file that is not TOML fails the read; the other annotation findings are ignored here.
    // released.path is set only on success.
    for (const AnnotationFinding& finding : found)
        if (finding.id == MessageId::AnnotationNotToml) {
            std::fprintf(err, "%s: %s is not TOML: %s\n", program, path,
                         messageText(finding.id, finding.arguments).c_str());
            return false;
        }
    released.path = path;
    return true;
}

void checkReleasedAnnotations(const ReleasedAnnotations& released, const Annotations& current,
                              const PlacedTree& tree, const char* path, const std::string& text,
                              FindingSink& sink) {
    // Current objects are keyed by their entry names, and the views point into the tree's text.
    // When two entries share a name, the first is kept.
    std::unordered_map<std::string_view, const PlacedEntry*> objects;
    for (const PlacedEntry& entry : tree.entries)
        if (entry.kind == PlacedKind::Object)
            objects.emplace(entryName(entry), &entry);
    Comparing comparing{released, path, text, sink};
    for (const auto& [objectPath, was] : released.annotations.objects) {
        const auto found = objects.find(objectPath);
        // An object gone from the file is the baseline's to report (oid-removed).
        if (found == objects.end())
            continue;
        // A released object with no current annotation gets a null `now`. compareObject then
        // compares it against the defaults and tells the changes at the record.
        compareObject(comparing, objectPath, was, findObjectAnnotation(current, objectPath),
                      found->second->letter, entryPlace(*found->second));
    }
}
