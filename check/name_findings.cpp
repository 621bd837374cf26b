// The names records define: held to the SMI descriptor rules and to the names defined before.
#include "name_findings.h"

#include "../driver/record_scan.h"
#include "header_findings.h"
#include "name_rules.h"

#include <cstring>
#include <string_view>

namespace {

// A name being defined, and how to find its characters in the line.
struct DefinedName {
    NameKind kind;
    HeaderRecord record; // for a header name
    const char* text;
    std::size_t length;
    std::size_t newFrom; // see checkName
    // The line's byte each of its characters was written from: for a header name, the name as
    // written; for a chained name, the path, whose `leadingDots` dots are left out of the name.
    const char* source;
    std::size_t sourceLength;
    std::size_t leadingDots;
    int emptyComponent; // for an empty chained name, its component's dot (or end) in the path
};

const char* kindName(NameKind kind) {
    switch (kind) {
    case NameKind::Imported:
        return "imported node";
    case NameKind::Header:
        return "header node";
    case NameKind::Node:
        return "node";
    case NameKind::Object:
        break;
    }
    return "object";
}

// What is defined, as a message's first hole gives it: "node", "unit name".
std::string subjectOf(const DefinedName& name) {
    if (name.kind == NameKind::Header)
        return std::string(headerRecordName(name.record)) + " name";
    return kindName(name.kind);
}

std::string escapedName(const DefinedName& name) {
    return escapedText(name.text, name.length);
}

const char* sourceOf(const DefinedName& name, std::size_t at) {
    if (name.kind == NameKind::Header)
        return name.source + at;
    if (name.length == 0)
        return name.source + name.emptyComponent;
    return name.source + name.leadingDots + at;
}

// Where a hyphen of a chained name comes from, as EndsInHyphen and TwoHyphens count it, and the
// characters they quote.
std::uint64_t hyphenCause(const DefinedName& name, std::size_t at, bool pair, std::string& quoted) {
    if (name.kind == NameKind::Header)
        return 0;
    const char* from = sourceOf(name, at);
    const char* pathEnd = name.source + name.sourceLength;
    if (!pair && *from == '.')
        return from + 1 == pathEnd ? 1 : 2;
    if (!pair) {
        quoted = escapedText(from, 1);
        return 3;
    }
    if (from[0] == '.' && from[1] == '.')
        return 1;
    quoted = escapedText(from, 2);
    return 2;
}

// Of the names SMI defines, only a node named iso moves objects: pysmi and npm hang what is under
// it below SMI's own iso. For every other one, and for iso as an object, each tool places every
// object right and libsmi's warning is the only word (measured per name with net-snmp 5.9.3,
// libsmi 0.4.8, pysmi 0.3.2 with pysnmp 4.4.12 and npm's net-snmp 3.29.2).
bool misplacesWhatHangsUnder(const DefinedName& name) {
    return name.kind != NameKind::Object && name.length == 3 &&
           std::memcmp(name.text, "iso", 3) == 0;
}

// The finding for one fault of a name's.
Finding faultFinding(const Check& check, const DefinedName& name, const NameFinding& finding) {
    const SourcePlace place = placeInPiece(check, sourceOf(name, finding.at));
    const std::string subject = subjectOf(name);
    const std::string text = escapedName(name);
    switch (finding.fault) {
    case NameFault::Empty:
        return makeFinding(*check.sink, MessageId::EmptyPathComponent, place,
                           {kindName(name.kind)});
    case NameFault::UpperCaseStart:
        return makeFinding(*check.sink, MessageId::StartsUpperCase, place, {subject, text});
    case NameFault::NonLetterStart:
        return makeFinding(*check.sink, MessageId::StartsNonLetter, place,
                           {subject, text, escapedText(name.text, 1)});
    case NameFault::InvalidCharacter: {
        const bool headerUnderscore = name.kind == NameKind::Header && name.text[finding.at] == '_';
        return makeFinding(
            *check.sink, MessageId::HoldsInvalidCharacter, place,
            {subject, text, escapedText(name.text + finding.at, 1), headerUnderscore});
    }
    case NameFault::Hyphen: {
        const bool pair = finding.at + 1 < name.length;
        std::string quoted;
        const std::uint64_t cause = hyphenCause(name, finding.at, pair, quoted);
        return makeFinding(*check.sink, pair ? MessageId::TwoHyphens : MessageId::EndsInHyphen,
                           place, {subject, text, cause, quoted});
    }
    case NameFault::ReservedWord:
        return makeFinding(*check.sink, MessageId::KeywordName, place, {subject, text});
    case NameFault::SmiName:
        return makeFinding(*check.sink,
                           misplacesWhatHangsUnder(name) ? MessageId::SmiNameMovesObjects
                                                         : MessageId::SmiNamePlacedRight,
                           place, {subject, text});
    case NameFault::ToolCodeName:
        return makeFinding(*check.sink, MessageId::ToolCode, place, {subject, text});
    case NameFault::TooLong:
        break;
    }
    return makeFinding(*check.sink, MessageId::NameTooLong, place,
                       {subject, text, static_cast<std::uint64_t>(name.length),
                        static_cast<std::uint64_t>(MaxDescriptorLength)});
}

// The UTF-8 byte order mark some editors write at the start of a file. travix takes its three
// bytes as the start of the first header name, when that starts the file.
const char ByteOrderMark[] = "\xef\xbb\xbf";
constexpr std::size_t ByteOrderMarkLength = sizeof ByteOrderMark - 1;

bool startsWithByteOrderMark(const Check& check, const DefinedName& name) {
    return name.kind == NameKind::Header && check.line == 1 && check.column == 1 &&
           name.source == check.piece && name.length >= ByteOrderMarkLength &&
           std::memcmp(name.text, ByteOrderMark, ByteOrderMarkLength) == 0;
}

// One finding for the mark, named as such, rather than one for each of its bytes. The rest of
// the name is not held to the rules: with the mark, it is not the name the MIB gets.
void reportByteOrderMark(Check& check, const DefinedName& name) {
    report(*check.sink, MessageId::StartsWithByteOrderMark, placeInPiece(check, sourceOf(name, 0)),
           subjectOf(name), escapedName(name));
}

void reportNameFaults(Check& check, const DefinedName& name) {
    if (startsWithByteOrderMark(check, name)) {
        reportByteOrderMark(check, name);
        return;
    }
    NameFinding found[MaxNameFindings];
    const int count = checkName(name.text, name.length, name.newFrom, found);
    for (int i = 0; i < count; ++i)
        report(*check.sink, faultFinding(check, name, found[i]));
}

// A repeat of a name defined before, said for what the two definitions are.
void reportRepeat(Check& check, const DefinedName& name, const NameDefinition& first,
                  const PathLevel* parent, std::int32_t number) {
    const SourcePlace place = placeInPiece(check, sourceOf(name, 0));
    MessageId id = MessageId::DefinedAgainAsOther;
    if (first.kind == NameKind::Imported && name.kind == NameKind::Header)
        id = MessageId::RedefinesImportedNode;
    else if (name.kind == NameKind::Header)
        id = MessageId::RepeatsHeaderName;
    else if (first.kind == NameKind::Imported)
        id = MessageId::ShadowsImportedNode;
    else if (first.kind == NameKind::Header)
        id = MessageId::ShadowsHeaderNode;
    else if (first.kind == NameKind::Node && name.kind == NameKind::Node)
        id = MessageId::SubtreeSplit;
    else if (first.kind == name.kind)
        id = MessageId::DefinedAgain;
    // %3 is what the other definition is (or the arc, for a split subtree), %4 the parent.
    const std::string other = id == MessageId::SubtreeSplit          ? std::to_string(number)
                              : id == MessageId::DefinedAgainAsOther ? kindName(first.kind)
                                                                     : kindName(name.kind);
    const std::string parentName =
        parent != nullptr ? escapedText(parent->name, static_cast<std::size_t>(parent->nameLength))
                          : std::string();
    Finding finding =
        makeFinding(*check.sink, id, place,
                    {subjectOf(name), escapedName(name), first.place.line, other, parentName});
    if (first.kind != NameKind::Imported)
        addNote(finding, MessageId::FirstDefinedHere, first.place,
                {kindName(first.kind), escapedName(name)});
    report(*check.sink, std::move(finding));
}

void reportNoRoom(Check& check, SourcePlace place) {
    if (check.namesFullReported)
        return;
    check.namesFullReported = true;
    report(*check.sink, MessageId::NoRoomForNames, place,
           static_cast<std::uint64_t>(check.names.count));
}

// The node the module imports, and its header hangs under.
constexpr char ImportedName[] = "enterprises";

// Holds a name the module defines to the rules and to the names before it. A new name is kept by
// the entry the tree records for it next (keepDefinedName).
void checkDefinedName(Check& check, const DefinedName& name, const PathLevel* parent,
                      std::int32_t number) {
    const std::uint64_t hash = hashName(name.text, name.length);
    prefetchSlot(check.names, hash);
    reportNameFaults(check, name);
    // An empty name is refused in itself; it is not looked up again.
    if (name.length == 0)
        return;
    const SourcePlace place = placeInPiece(check, sourceOf(name, 0));
    NameDefinition first{NameKind::Imported, SourcePlace{0, 0}};
    if (std::string_view(name.text, name.length) == ImportedName ||
        findName(check.names, *check.tree, name.text, name.length, hash, first)) {
        reportRepeat(check, name, first, parent, number);
        return;
    }
    if (check.names.count == MaxDefinedNames) {
        reportNoRoom(check, place);
        return;
    }
    check.nameToKeep = true;
    check.nameHash = hash;
    check.namePlace = place;
}

} // namespace

void checkHeaderName(Check& check, HeaderRecord record) {
    DefinedName name{};
    name.kind = NameKind::Header;
    name.record = record;
    const HeaderValues& header = check.header;
    name.text = headerField(header, record).name;
    name.length = std::strlen(name.text);
    name.source = scanRecordName(check.piece).start;
    name.sourceLength = name.length;
    checkDefinedName(check, name, nullptr, 0);
}

void checkPlacedName(Check& check, const PlacedItem& item) {
    const ObjectPath& path = check.paths.lastPlaced;
    DefinedName name{};
    name.kind = item.what == Placed::Node ? NameKind::Node : NameKind::Object;
    name.text = item.name;
    name.length = static_cast<std::size_t>(item.nameLength);
    const bool afterLeadingDots = item.depth > path.leadingDots;
    // A chained name starts with its parent's name only when the record spells the parent as it
    // was defined: an open node is recognised ignoring case.
    const std::size_t prefix =
        afterLeadingDots ? static_cast<std::size_t>(slotLength(path, item.depth - 1)) : 0;
    const bool spelledAsParent = static_cast<std::size_t>(item.parent->nameLength) == prefix &&
                                 std::memcmp(item.parent->name, path.text, prefix) == 0;
    name.newFrom = spelledAsParent ? prefix : 0;
    name.source = check.path;
    name.sourceLength = check.pathLength;
    name.leadingDots = static_cast<std::size_t>(path.leadingDots);
    name.emptyComponent = afterLeadingDots ? path.leadingDots : item.depth - 1;
    checkDefinedName(check, name, item.parent, item.number);
}

void keepDefinedName(Check& check, std::uint32_t entry, SourcePlace entryPlace) {
    if (!check.nameToKeep)
        return;
    check.nameToKeep = false;
    if (!keepName(check.names, check.nameHash, entry, entryPlace, check.namePlace))
        reportNoRoom(check, check.namePlace);
}
