// The annotations held to the definition file and to SMIv2: paths, syntaxes against type
// letters, ranges and sizes, named numbers, defaults, texts and revisions.
#include "annotation_findings.h"
#include "../mib/ascii_names.h"

#include "../driver/file_names.h"
#include "name_rules.h"
#include "nearest_name.h"
#include "whole_stream.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <map>

namespace {

using Findings = std::vector<AnnotationFinding>;

// Wraps each argument in its own MessageArg, keeping the order given, so callers must pass
// arguments in the order the message row expects.
template <class... Args>
void add(Findings& findings, MessageId id, SourcePlace place, Args&&... arguments) {
    findings.push_back(
        AnnotationFinding{id, place, {MessageArg(std::forward<Args>(arguments))...}});
}

// Escapes the text before it goes into a message, so a control byte or a quote in the annotations
// cannot break the message it is shown in.
std::string shown(const std::string& text) {
    return escapedText(text.data(), text.size());
}

// The longest texts net-snmp reads whole: a longer one draws "string too long" and is cut.
constexpr std::size_t MaxOrganizationLength = 127;
constexpr std::size_t MaxTextLength = 4095;

// A text SMIv2 holds in a quoted string: printable ASCII and line ends, no '"'.
void checkText(Findings& findings, const AnnotatedText& text, const std::string& where,
               std::size_t most = MaxTextLength, bool mayBeEmpty = false) {
    // A text the annotations do not give draws no finding; only given texts are checked.
    if (!text.given)
        return;
    // An empty text is reported once and the other checks are skipped, because there is nothing
    // left to test.
    if (text.text.empty() && !mayBeEmpty) {
        add(findings, MessageId::AnnotationTextEmpty, text.place, where);
        return;
    }
    for (const char c : text.text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Only the first bad byte is reported. The boolean argument tells a control or non-ASCII
        // byte (true) from a '"' (false). For example, a tab (0x09) is refused, while '\n' is
        // kept.
        if (c == '"' || ((byte < 0x20 || byte >= 0x7f) && c != '\n')) {
            add(findings, MessageId::AnnotationTextByte, text.place, where, c != '"',
                escapedText(&c, 1));
            return;
        }
    }
    // Length is checked only after the bytes pass, so a text with a bad byte never also draws the
    // length finding. For example, a 200-character organization exceeds 127 and is flagged.
    if (text.text.size() > most)
        add(findings, MessageId::AnnotationTextLong, text.place, where, text.text.size(), most);
}

void checkWord(Findings& findings, const AnnotatedText& text, const char* key,
               std::initializer_list<const char*> words) {
    if (!text.given)
        return;
    // The list of allowed words is built as the loop goes. A match returns early, so the full
    // list, such as "current, deprecated, obsolete", exists only when no word matched.
    std::string list;
    for (const char* word : words) {
        if (text.text == word)
            return;
        list += list.empty() ? "" : ", ";
        list += word;
    }
    add(findings, MessageId::AnnotationUnknownWord, text.place, key, shown(text.text), list);
}

// Letters, digits and single hyphens after a first character `first` allows, not ending in a
// hyphen, 64 characters at most.
bool isIdentifier(const std::string& name, bool (*first)(char)) {
    // Checks the cheap whole-name rules before the loop: empty, over MaxDescriptorLength, a first
    // character that `first` refuses, or a trailing hyphen.
    if (name.empty() || name.size() > MaxDescriptorLength || !first(name[0]) || name.back() == '-')
        return false;
    for (std::size_t i = 1; i < name.size(); ++i) {
        const char c = name[i];
        // The loop starts at 1 because `first` already judged name[0]. A second hyphen in a row
        // fails, so "a--b" is refused while "a-b" passes.
        if (!(isLowerAscii(c) || isUpperAscii(c) || isDigitAscii(c) || c == '-') ||
            (c == '-' && name[i - 1] == '-'))
            return false;
    }
    return true;
}

bool isPrefix(const std::string& text) {
    // An empty prefix passes, because the first-character test is skipped and all_of over no
    // characters is true. The length must stay strictly under MaxDescriptorLength, and hyphens are
    // not allowed.
    if (text.size() >= MaxDescriptorLength || (!text.empty() && !isLowerAscii(text[0])))
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return isLowerAscii(c) || isUpperAscii(c) || isDigitAscii(c);
    });
}

void checkModule(Findings& findings, const ModuleAnnotation& module) {
    const AnnotatedText& name = module.name;
    // The name must be an identifier starting with an uppercase letter and ending in "-MIB". The
    // size test refuses "-MIB" alone, so at least one character must come before the suffix.
    // "FOO-MIB" passes; "FOO-mib" and "foo-MIB" fail.
    if (name.given && (!isIdentifier(name.text, isUpperAscii) || name.text.size() <= 4 ||
                       name.text.compare(name.text.size() - 4, 4, "-MIB") != 0))
        add(findings, MessageId::AnnotationModuleName, name.place, shown(name.text));
    if (module.prefix.given && !isPrefix(module.prefix.text))
        add(findings, MessageId::AnnotationPrefix, module.prefix.place, shown(module.prefix.text));
    checkText(findings, module.organization, "module.organization", MaxOrganizationLength);
    checkText(findings, module.contactInfo, "module.contact-info");
    checkText(findings, module.description, "module.description");
    // Today in UTC, encoded as year*10000 + month*100 + day, so a later date always compares
    // greater. If gmtime fails, 99991231 is used, so no revision is reported as future.
    const std::time_t now = std::time(nullptr);
    const std::tm* today = std::gmtime(&now);
    const long long todayNumber = today != nullptr ? (today->tm_year + 1900LL) * 10000 +
                                                         (today->tm_mon + 1) * 100 + today->tm_mday
                                                   : 99991231;
    // `before` is 0 until the first dated revision has been seen. Revisions must run newest first:
    // each one must be strictly earlier than the one before it.
    long long before = 0;
    std::string beforeText;
    for (std::size_t i = 0; i < module.revisions.size(); ++i) {
        const AnnotatedRevision& revision = module.revisions[i];
        const std::string where = "module.revision[" + std::to_string(i + 1) + "]";
        // A missing date and a missing description are reported separately, told apart by the
        // boolean argument (false for the date, true for the description).
        if (!revision.dateGiven)
            add(findings, MessageId::AnnotationRevisionMissing, revision.place, false);
        if (!revision.description.given)
            add(findings, MessageId::AnnotationRevisionMissing, revision.place, true);
        checkText(findings, revision.description, where + ".description");
        // Revisions without a usable date are skipped and do not update `before`. Order is
        // therefore compared only between dated revisions.
        if (!revision.dateGiven || revision.year < 0)
            continue;
        char text[16];
        // The year is taken modulo 10000 so that it prints as four digits. With two-digit month
        // and day, the "YYYY-MM-DD" form then fits the 16-byte buffer.
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", revision.year % 10000, revision.month,
                      revision.day);
        const long long number = revision.year * 10000LL + revision.month * 100 + revision.day;
        if (number > todayNumber)
            add(findings, MessageId::AnnotationRevisionFuture, revision.place, text);
        // For example, a first revision encoding to 20200101 followed by one encoding to 20210101
        // is flagged, because 20210101 >= 20200101. Equal dates are flagged too.
        if (before != 0 && number >= before)
            add(findings, MessageId::AnnotationRevisionOrder, revision.place, text, beforeText);
        before = number;
        beforeText = text;
    }
}

// When no intervals are given, returns the syntax's own bounds as "low..high". Otherwise the
// intervals are joined with " | ", and a single-point interval drops the "..": {0..10, 20} becomes
// "0..10 | 20".
std::string intervalsText(const AnnotatedIntervals& intervals, const SyntaxRow& syntax) {
    if (!intervals.given)
        return std::to_string(syntax.low) + ".." + std::to_string(syntax.high);
    std::string text;
    for (const AnnotatedInterval& interval : intervals.intervals) {
        text += text.empty() ? "" : " | ";
        text += std::to_string(interval.low);
        if (interval.high != interval.low)
            text += ".." + std::to_string(interval.high);
    }
    return text;
}

// When no intervals are given, the syntax's bounds are used. Otherwise the value must fall inside
// at least one given interval, with both ends included.
bool within(const AnnotatedIntervals& intervals, const SyntaxRow& syntax, std::int64_t value) {
    if (!intervals.given)
        return value >= syntax.low && value <= syntax.high;
    return std::any_of(intervals.intervals.begin(), intervals.intervals.end(),
                       [value](const AnnotatedInterval& interval) {
                           return value >= interval.low && value <= interval.high;
                       });
}

// `size` counts: a range (0) or a size (1).
void checkIntervals(Findings& findings, const AnnotatedIntervals& intervals, bool size,
                    const SyntaxRow& syntax, bool fits) {
    // Each stage reports at most once and stops: a range or size on the wrong kind of syntax, then
    // a syntax that cannot be narrowed. Only after both pass is each interval checked.
    if (!intervals.given)
        return;
    if (!fits) {
        add(findings, MessageId::AnnotationRangeOnOtherType, intervals.place, size, syntax.name);
        return;
    }
    if (!syntax.refinable) {
        add(findings, MessageId::AnnotationNotRefinable, intervals.place, size, syntax.name);
        return;
    }
    const AnnotatedInterval* previous = nullptr;
    for (const AnnotatedInterval& interval : intervals.intervals) {
        // A reversed interval is reported and skipped without becoming `previous`, so the next
        // interval is compared with the last well-ordered one.
        if (interval.low > interval.high) {
            add(findings, MessageId::AnnotationIntervalReversed, interval.place, size, interval.low,
                interval.high);
            continue;
        }
        // Exceeding the syntax bounds takes precedence over the overlap test. The overlap test
        // compares each interval only with the one just before it, so intervals must ascend:
        // 10..20 followed by 5..8 draws the overlap finding.
        if (interval.low < syntax.low || interval.high > syntax.high)
            add(findings, MessageId::AnnotationIntervalPastBounds, interval.place, size,
                interval.low, interval.high, syntax.name, syntax.low, syntax.high);
        else if (previous != nullptr && interval.low <= previous->high)
            add(findings, MessageId::AnnotationIntervalOverlaps, interval.place, size, interval.low,
                interval.high, previous->low, previous->high);
        // An interval that exceeded the bounds still becomes `previous` for the next comparison.
        previous = &interval;
    }
}

void checkEnumeration(Findings& findings, const ObjectAnnotation& object, const SyntaxRow& syntax) {
    if (!object.enumerationGiven)
        return;
    // Named numbers on a syntax that cannot take them end the check. Named numbers together with a
    // range are reported, but the labels are still checked.
    if (!syntax.namedNumbers) {
        add(findings, MessageId::AnnotationEnumOnType, object.enumerationPlace, syntax.name);
        return;
    }
    if (object.range.given)
        add(findings, MessageId::AnnotationEnumWithRange, object.enumerationPlace);
    std::map<std::int64_t, const NamedNumber*> numbers;
    for (const NamedNumber& named : object.enumeration) {
        // A label must start with a lowercase letter, contain no hyphen at all, and not be a
        // reserved word.
        if (!isIdentifier(named.label, isLowerAscii) ||
            named.label.find('-') != std::string::npos ||
            isReservedWord(named.label.data(), named.label.size()))
            add(findings, MessageId::AnnotationLabel, named.place, shown(named.label));
        if (named.number < -2147483647LL - 1 || named.number > 2147483647LL)
            add(findings, MessageId::AnnotationLabelNumberPastBounds, named.place,
                shown(named.label), named.number);
        // The map keeps the first label given for each number, so a repeat names that first label.
        // Repeated label texts are not checked here.
        const auto [at, added] = numbers.emplace(named.number, &named);
        if (!added)
            add(findings, MessageId::AnnotationLabelNumberRepeated, named.place, shown(named.label),
                named.number, shown(at->second->label));
    }
}

// Indexed by number - 1, so 1 is "true" and 2 is "false".
const char* const TruthLabels[] = {"true", "false"};

void checkDefault(Findings& findings, const ObjectAnnotation& object, const SyntaxRow& syntax) {
    const AnnotatedDefault& value = object.defaultValue;
    if (value.kind == DefaultKind::None)
        return;
    if (!syntax.takesDefault) {
        add(findings, MessageId::AnnotationDefaultNotTaken, value.place, syntax.name);
        return;
    }
    // The default as it is shown in messages: a number in decimal, a string quoted and escaped.
    const std::string given = value.kind == DefaultKind::Number ? std::to_string(value.number)
                                                                : "'" + shown(value.text) + "'";
    // A label default may be given as the number or as the label text. For TruthValue, either 2 or
    // 'false' is found. Every label is listed in the message when none matches.
    if (defaultIsLabel(object, syntax)) {
        std::string labels;
        bool found = false;
        if (object.enumerationGiven) {
            for (const NamedNumber& named : object.enumeration) {
                labels += labels.empty() ? "" : ", ";
                labels += shown(named.label);
                found |= value.kind == DefaultKind::Number ? named.number == value.number
                                                           : named.label == value.text;
            }
        } else {
            labels = "true, false";
            for (std::int64_t number = 1; number <= 2; ++number)
                found |= value.kind == DefaultKind::Number ? value.number == number
                                                           : value.text == TruthLabels[number - 1];
        }
        if (!found)
            add(findings, MessageId::AnnotationDefaultKind, value.place, given,
                "one of its labels: " + labels);
        return;
    }
    // An Integer default must be a number inside the object's range, or inside the syntax bounds
    // when no range is given.
    if (syntax.base == SyntaxBase::Integer) {
        if (value.kind != DefaultKind::Number)
            add(findings, MessageId::AnnotationDefaultKind, value.place, given, "a number");
        else if (!within(object.range, syntax, value.number))
            add(findings, MessageId::AnnotationDefaultOutside, value.place, given, false,
                intervalsText(object.range, syntax));
        return;
    }
    // The remaining bases that take a default are strings, so a number is refused here.
    if (value.kind == DefaultKind::Number) {
        add(findings, MessageId::AnnotationDefaultKind, value.place, given, "a string");
        return;
    }
    // An empty string is a default as good as any: DEFVAL { "" }.
    checkText(findings, AnnotatedText{true, value.text, value.place}, "default", MaxTextLength,
              true);
    // The string's byte length is held to the size intervals, or to the syntax bounds when no size
    // is given. For example, a 300-character DisplayString default exceeds 255 and is flagged.
    if (!within(object.size, syntax, static_cast<std::int64_t>(value.text.size())))
        add(findings, MessageId::AnnotationDefaultOutside, value.place, given, true,
            intervalsText(object.size, syntax));
}

void checkObject(Findings& findings, const ObjectAnnotation& object, char letter) {
    SyntaxBase base = SyntaxBase::Integer;
    // An object whose letter maps to no base gets no checks at all.
    if (!letterBase(letter, base))
        return;
    const std::string where = "objects.\"" + shown(object.path) + "\"";
    checkText(findings, object.description, where + ".description");
    checkText(findings, object.units, where + ".units");
    checkText(findings, object.reference, where + ".reference");
    checkWord(findings, object.status, "status", {"current", "deprecated", "obsolete"});
    checkWord(findings, object.access, "access",
              {"read-only", "read-write", "accessible-for-notify"});
    // A Counter64 cannot be written, so the access "read-write" is flagged on it.
    if (base == SyntaxBase::Counter64 && object.access.given && object.access.text == "read-write")
        add(findings, MessageId::AnnotationCounterWritable, object.access.place, "read-write");
    // An unknown syntax, or one of another base than the letter, ends the object's checks. The
    // range, size, label and default checks would otherwise be measured against the wrong row.
    if (object.syntax.given) {
        const SyntaxRow* row = findSyntax(object.syntax.text);
        const std::string letterText(1, letter);
        if (row == nullptr) {
            add(findings, MessageId::AnnotationUnknownSyntax, object.syntax.place,
                shown(object.syntax.text), letterText, baseName(base), syntaxesOf(base));
            return;
        }
        if (row->base != base) {
            add(findings, MessageId::AnnotationSyntaxMisfit, object.syntax.place, row->name,
                baseName(row->base), letterText, baseName(base), syntaxesOf(base));
            return;
        }
    }
    const SyntaxRow& syntax = annotatedSyntax(&object, letter);
    // A range fits only non-string bases and a size only string ones. A range on a Counter64
    // passes `fits` but is then refused as not refinable.
    checkIntervals(findings, object.range, false, syntax, base != SyntaxBase::String);
    checkIntervals(findings, object.size, true, syntax, base == SyntaxBase::String);
    checkEnumeration(findings, object, syntax);
    checkDefault(findings, object, syntax);
}

void checkNode(Findings& findings, const ObjectAnnotation& node) {
    const std::string where = "nodes.\"" + shown(node.path) + "\"";
    checkText(findings, node.description, where + ".description");
    checkText(findings, node.reference, where + ".reference");
    checkWord(findings, node.status, "status", {"current", "deprecated", "obsolete"});
    // A status or reference without a description is reported at the status when one is given,
    // otherwise at the reference. The boolean argument tells which of the two was used.
    if (!node.description.given && (node.status.given || node.reference.given)) {
        const AnnotatedText& lost = node.status.given ? node.status : node.reference;
        add(findings, MessageId::AnnotationNodeWithoutDescription, lost.place, shown(node.path),
            !node.status.given);
    }
}

// The tree's paths of one kind with their entries, sorted by path.
using PathIndex = std::vector<std::pair<std::string_view, const PlacedEntry*>>;

// Binary search, so the index must be sorted by path. Among equal paths it returns the first,
// which stable sorting keeps as the first one placed.
const PlacedEntry* lookUp(const PathIndex& index, std::string_view path) {
    const auto found = std::lower_bound(
        index.begin(), index.end(), path,
        [](const auto& entry, std::string_view wanted) { return entry.first < wanted; });
    return found != index.end() && found->first == path ? found->second : nullptr;
}

// The path of the index nearest to `path`, for a path that is in none.
std::string nearestPath(const PathIndex& index, std::string_view path) {
    // Copies only the paths, so nearestName compares the annotation's path against every path of
    // that kind.
    std::vector<std::string_view> paths;
    paths.reserve(index.size());
    for (const auto& entry : index)
        paths.push_back(entry.first);
    return std::string(nearestName(path, paths));
}

} // namespace

// A null annotation, a missing or unknown syntax, or one whose base does not match the letter all
// fall back to the letter's default row.
const SyntaxRow& annotatedSyntax(const ObjectAnnotation* annotation, char letter) {
    SyntaxBase base = SyntaxBase::Integer;
    if (annotation != nullptr && annotation->syntax.given && letterBase(letter, base)) {
        const SyntaxRow* row = findSyntax(annotation->syntax.text);
        if (row != nullptr && row->base == base)
            return *row;
    }
    return letterSyntax(letter);
}

bool defaultIsLabel(const ObjectAnnotation& annotation, const SyntaxRow& syntax) {
    // TruthValue counts as labelled even without an enumeration, because its values are true(1)
    // and false(2).
    return annotation.enumerationGiven || std::string_view(syntax.name) == "TruthValue";
}

void checkAnnotations(const Annotations& annotations, const PlacedTree& tree,
                      std::vector<AnnotationFinding>& findings) {
    checkModule(findings, annotations.module);
    // The tree's paths of each kind, sorted for lookup; a path placed twice (a split subtree) is
    // the walk's finding.
    PathIndex nodes;
    PathIndex objects;
    // Header entries count as nodes, except the one at tree.build.
    for (std::size_t index = 0; index < tree.entries.size(); ++index) {
        const PlacedEntry& entry = tree.entries[index];
        if (entry.kind == PlacedKind::Object)
            objects.emplace_back(entryName(entry), &entry);
        else if (entry.kind == PlacedKind::Node ||
                 (entry.kind == PlacedKind::Header && index != tree.build))
            nodes.emplace_back(entryName(entry), &entry);
    }
    const auto byPath = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Stable sorting keeps the tree's order among equal paths, so lookUp finds the first one
    // placed.
    std::stable_sort(nodes.begin(), nodes.end(), byPath);
    std::stable_sort(objects.begin(), objects.end(), byPath);
    // A node annotation on an object's path is reported with that object's line. A path found
    // nowhere suggests the nearest node path, when there is one. Only paths found as nodes get
    // checkNode.
    for (const auto& [path, node] : annotations.nodes) {
        if (const PlacedEntry* object = lookUp(objects, path)) {
            add(findings, MessageId::AnnotationObjectAsNode, node.place, shown(path), object->line);
        } else if (lookUp(nodes, path) == nullptr) {
            const std::string nearest = nearestPath(nodes, path);
            add(findings, MessageId::AnnotationUnknownPath, node.place, false, shown(path),
                !nearest.empty(), nearest);
        } else {
            checkNode(findings, node);
        }
    }
    // Object annotations mirror the node case: a found object is checked against its letter, a
    // node's path is reported as used for an object, and otherwise the nearest object path is
    // suggested.
    for (const auto& [path, annotation] : annotations.objects) {
        if (const PlacedEntry* object = lookUp(objects, path)) {
            checkObject(findings, annotation, object->letter);
        } else if (lookUp(nodes, path) != nullptr) {
            add(findings, MessageId::AnnotationNodeAsObject, annotation.place, shown(path));
        } else {
            const std::string nearest = nearestPath(objects, path);
            add(findings, MessageId::AnnotationUnknownPath, annotation.place, true, shown(path),
                !nearest.empty(), nearest);
        }
    }
}

void reportAnnotationFindings(FindingSink& sink, const char* path, const std::string& text,
                              std::vector<AnnotationFinding>& findings) {
    // Sorted by line, then by column. Stable sorting keeps findings at the same place in the order
    // the checks added them.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const AnnotationFinding& a, const AnnotationFinding& b) {
                         return a.place.line != b.place.line ? a.place.line < b.place.line
                                                             : a.place.column < b.place.column;
                     });
    // Where each line of the file starts, for the line a finding shows.
    std::vector<std::size_t> lineStarts{0};
    // lineStarts[k] is the offset where line k+1 begins, so line L starts at lineStarts[L - 1].
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            lineStarts.push_back(i + 1);
    // A copy of the sink carries this file's path and excerpts, leaving the caller's sink
    // unchanged.
    FindingSink view = sink;
    view.path = path;
    for (AnnotationFinding& finding : findings) {
        const MessageId id = finding.id;
        // Findings the sink does not admit are dropped before any excerpt is built.
        if (!admitFinding(sink, messageInfo(id).check, messageSeverity(id)))
            continue;
        // The source is reset for each finding, so a line outside the text shows no excerpt rather
        // than the previous finding's.
        view.source = SourceExcerpt{nullptr, 0, {0, 0}};
        if (finding.place.line >= 1 && finding.place.line <= lineStarts.size()) {
            const std::size_t start = lineStarts[finding.place.line - 1];
            // The excerpt runs from the start of the line to the end of the text, and is anchored
            // at column 1.
            view.source =
                SourceExcerpt{text.data() + start, text.size() - start, {finding.place.line, 1}};
        }
        showFinding(sink, makeFinding(view, id, finding.place, std::move(finding.arguments)));
    }
}

Finding makeAnnotationFinding(const FindingSink& sink, const char* path, const std::string& text,
                              MessageId id, SourcePlace place, std::vector<MessageArg> arguments) {
    FindingSink view = sink;
    view.path = path;
    view.source = SourceExcerpt{nullptr, 0, {0, 0}};
    std::size_t start = 0;
    for (std::uint64_t line = 1; line < place.line && start != std::string::npos; ++line) {
        start = text.find('\n', start);
        if (start != std::string::npos)
            ++start;
    }
    if (place.line >= 1 && start != std::string::npos && start <= text.size())
        view.source = SourceExcerpt{text.data() + start, text.size() - start, {place.line, 1}};
    return makeFinding(view, id, place, std::move(arguments));
}

bool readAnnotationsFile(const char* path, std::string& text) {
    // errno is cleared first so that a failure which sets no errno leaves 0. It is saved across
    // fclose so that closing cannot overwrite the read's error.
    errno = 0;
    std::FILE* file = openNamedFile(path, "rb");
    if (file == nullptr)
        return false;
    const bool read = readWholeStream(file, text);
    const int error = errno;
    std::fclose(file);
    errno = error;
    return read;
}
