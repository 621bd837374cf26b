// What the names a record defines get: the SMI descriptor rules, repeats of names defined before,
// and what placement did with the record.
#include "../driver/record_scan.h"
#include "check_state.h"
#include "name_rules.h"

#include <cstring>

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

// Starts a message with what is defined: "node 'a-b'", "unit name 'router'".
void startWithSubject(Message& message, const DefinedName& name) {
    clearMessage(message);
    if (name.kind == NameKind::Header) {
        appendText(message, headerRecordName(name.record));
        appendText(message, " name ");
    } else {
        appendText(message, kindName(name.kind));
        appendText(message, " ");
    }
    appendQuoted(message, name.text, name.length);
}

const char* sourceOf(const DefinedName& name, std::size_t at) {
    if (name.kind == NameKind::Header)
        return name.source + at;
    if (name.length == 0)
        return name.source + name.emptyComponent;
    return name.source + name.leadingDots + at;
}

// Why a hyphen of a chained name stands where it does.
void appendHyphenCause(Message& message, const DefinedName& name, std::size_t at, bool pair) {
    if (name.kind == NameKind::Header)
        return;
    const char* from = sourceOf(name, at);
    const char* pathEnd = name.source + name.sourceLength;
    if (!pair && *from == '.') {
        appendText(message, from + 1 == pathEnd ? ", from the '.' that ends the path"
                                                : ", from an empty path component ('..')");
    } else if (!pair) {
        appendText(message, ", from a component that ends in ");
        appendQuoted(message, from, 1);
    } else if (from[0] == '.' && from[1] == '.') {
        appendText(message, ", from an empty path component ('..')");
    } else {
        appendText(message, ", from ");
        appendQuoted(message, from, 2);
        appendText(message, " in the path, both written as '-'");
    }
}

const char* const Refused = "libsmi drops it and pysmi refuses the module";

// Of the names SMI defines, only a node named iso moves objects: pysmi and npm hang what is under
// it below SMI's own iso. For every other one, and for iso as an object, each tool places every
// object right and libsmi's warning is the only word (measured per name with net-snmp 5.9.3,
// libsmi 0.4.8, pysmi 0.3.2 with pysnmp 4.4.12 and npm's net-snmp 3.29.2).
bool misplacesWhatHangsUnder(const DefinedName& name) {
    return name.kind != NameKind::Object && name.length == 3 &&
           std::memcmp(name.text, "iso", 3) == 0;
}

Severity severityOf(const DefinedName& name, NameFault fault, CheckId check) {
    if (fault == NameFault::SmiName && !misplacesWhatHangsUnder(name))
        return Severity::Warning;
    return checkInfo(check).severity;
}

void faultMessage(Message& message, const DefinedName& name, const NameFinding& finding) {
    startWithSubject(message, name);
    switch (finding.fault) {
    case NameFault::Empty:
        clearMessage(message);
        appendText(message, "an empty path component gives a ");
        appendText(message, kindName(name.kind));
        appendText(message, " with an empty name: net-snmp, libsmi and pysmi refuse the whole "
                            "module; remove the extra '.'");
        return;
    case NameFault::UpperCaseStart:
        appendText(message, " starts with an upper-case letter: ");
        appendText(message, Refused);
        appendText(message, "; start the path with a lower-case letter");
        return;
    case NameFault::NonLetterStart:
        appendText(message, " starts with ");
        appendQuoted(message, name.text, 1);
        appendText(message, ", not a letter: ");
        appendText(message, Refused);
        appendText(message, "; start it with a lower-case letter");
        return;
    case NameFault::InvalidCharacter:
        appendText(message, " holds ");
        appendQuoted(message, name.text + finding.at, 1);
        appendText(message, ": a MIB name has only letters, digits and hyphens, and SNMP tools "
                            "refuse the module or misread it; ");
        appendText(message, name.kind == NameKind::Header && name.text[finding.at] == '_'
                                ? "header names keep their '_' (paths turn it into '-'): write '-'"
                                : "remove it");
        return;
    case NameFault::Hyphen: {
        const bool pair = finding.at + 1 < name.length;
        appendText(message, pair ? " has two hyphens in a row" : " ends in a hyphen");
        appendHyphenCause(message, name, finding.at, pair);
        appendText(message, ": ");
        appendText(message, Refused);
        appendText(message, "; remove the extra character");
        return;
    }
    case NameFault::ReservedWord:
        appendText(message, " is a keyword of MIB files: net-snmp refuses the module; rename it");
        return;
    case NameFault::SmiName:
        appendText(message, " is a name SMI defines itself: libsmi warns \"redefinition of "
                            "identifier\"");
        if (misplacesWhatHangsUnder(name))
            appendText(message, ", and pysmi and npm put what hangs under it below SMI's own "
                                "iso, at OID 1.1; rename it");
        else
            appendText(message, "; net-snmp, libsmi, pysmi and npm place every object right: "
                                "rename it only for a module libsmi takes silently");
        return;
    case NameFault::ToolCodeName:
        appendText(message, " is the name the code pysmi writes for a module loads itself with: "
                            "pysnmp cannot load that code; rename it");
        return;
    case NameFault::TooLong:
        break;
    }
    appendText(message, " is ");
    appendNumber(message, static_cast<std::int64_t>(name.length));
    appendText(message, " characters long, more than the 64 SMI allows: libsmi reports it, the "
                        "other tools load it; shorten it");
}

CheckId faultCheck(NameFault fault) {
    switch (fault) {
    case NameFault::Empty:
        return CheckId::EmptyName;
    case NameFault::UpperCaseStart:
        return CheckId::UpperCaseStart;
    case NameFault::NonLetterStart:
        return CheckId::DigitStart;
    case NameFault::InvalidCharacter:
        return CheckId::InvalidCharacter;
    case NameFault::Hyphen:
        return CheckId::HyphenName;
    case NameFault::ReservedWord:
        return CheckId::ReservedWord;
    case NameFault::SmiName:
        return CheckId::SmiName;
    case NameFault::ToolCodeName:
        return CheckId::ToolCodeName;
    case NameFault::TooLong:
        break;
    }
    return CheckId::LongName;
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
    Message message;
    startWithSubject(message, name);
    appendText(message, " starts with a UTF-8 byte order mark, the bytes EF BB BF some editors "
                        "write at the start of a file: travix writes them into the MIB as part "
                        "of the name, and net-snmp and libsmi refuse the module; save the file "
                        "as UTF-8 without a byte order mark ('UTF-8', not 'UTF-8 with BOM')");
    reportFinding(*check.sink, placeInPiece(check, sourceOf(name, 0)), CheckId::InvalidCharacter,
                  message);
}

void reportNameFaults(Check& check, const DefinedName& name) {
    if (startsWithByteOrderMark(check, name)) {
        reportByteOrderMark(check, name);
        return;
    }
    NameFinding found[MaxNameFindings];
    const int count = checkName(name.text, name.length, name.newFrom, found);
    for (int i = 0; i < count; ++i) {
        Message message;
        faultMessage(message, name, found[i]);
        const CheckId id = faultCheck(found[i].fault);
        reportFindingAs(*check.sink, placeInPiece(check, sourceOf(name, found[i].at)), id,
                        severityOf(name, found[i].fault, id), message);
    }
}

void appendLine(Message& message, const char* before, std::uint64_t line) {
    appendText(message, before);
    appendNumber(message, static_cast<std::int64_t>(line));
}

// A repeat of a name defined before, said for what the two definitions are.
void reportRepeat(Check& check, const DefinedName& name, const NameDefinition& first,
                  const PathLevel* parent, std::int32_t number) {
    const SourcePlace place = placeInPiece(check, sourceOf(name, 0));
    Message message;
    startWithSubject(message, name);
    CheckId checkName = CheckId::DuplicateName;
    if (first.kind == NameKind::Imported && name.kind == NameKind::Header) {
        appendText(message, " is the node the module imports from RFC1155-SMI and hangs under: "
                            "the module defines it again; choose another name");
    } else if (name.kind == NameKind::Header) {
        appendLine(message, " repeats the name of a header node before it (line ",
                   first.place.line);
        appendText(message, "): the module defines it twice and tools resolve it to one of the "
                            "two; give it a name of its own");
    } else if (first.kind == NameKind::Imported || first.kind == NameKind::Header) {
        checkName = CheckId::ShadowsHeader;
        appendText(message, " has the name of ");
        if (first.kind == NameKind::Imported) {
            appendText(message, "the node the module hangs under");
        } else {
            appendLine(message, "a header node (line ", first.place.line);
            appendText(message, ")");
        }
        appendText(message, ": net-snmp resolves ");
        appendQuoted(message, name.text, name.length);
        appendText(message, " to this ");
        appendText(message, kindName(name.kind));
        appendText(message, first.kind == NameKind::Imported ? ", not to the imported node"
                                                             : ", not to the header node");
        appendText(message, "; rename it");
    } else if (first.kind == NameKind::Node && name.kind == NameKind::Node) {
        appendText(message, " is defined again here, as child ");
        appendNumber(message, number);
        appendText(message, " of ");
        appendQuoted(message, parent->name, static_cast<std::size_t>(parent->nameLength));
        appendLine(message, " (first at line ", first.place.line);
        appendText(message, "): the records of its subtree are not together, so travix writes "
                            "the node twice; SNMP tools keep one of the two, and net-snmp hangs "
                            "the objects of both below the second, where they get wrong or "
                            "shared OIDs; keep the records of one subtree together");
    } else if (first.kind == name.kind) {
        appendLine(message, " is defined again here (first at line ", first.place.line);
        appendText(message, "): the MIB gets it twice, SNMP tools keep one of the two and pysmi "
                            "refuses the module; remove the repeated record or rename one");
    } else {
        appendText(message, " is defined again here, first as ");
        appendText(message, kindName(first.kind));
        appendLine(message, " (line ", first.place.line);
        appendText(message, "): SNMP tools keep one of the two and pysmi refuses the module; "
                            "rename one of them");
    }
    reportFinding(*check.sink, place, checkName, message);
    if (first.kind == NameKind::Imported)
        return;
    clearMessage(message);
    appendText(message, kindName(first.kind));
    appendText(message, " ");
    appendQuoted(message, name.text, name.length);
    appendText(message, " is first defined here");
    reportNote(*check.sink, first.place, message);
}

// Holds a name the module defines to the rules and to the names before it.
void checkDefinedName(Check& check, const DefinedName& name, const PathLevel* parent,
                      std::int32_t number) {
    const std::uint64_t hash = hashName(name.text, name.length);
    prefetchSlot(check.names, hash);
    reportNameFaults(check, name);
    // An empty name is refused in itself; it is not looked up again.
    if (name.length == 0)
        return;
    const NameDefinition definition{name.kind, placeInPiece(check, sourceOf(name, 0))};
    NameDefinition first{};
    switch (defineName(check.names, name.text, name.length, hash, definition, first)) {
    case Definition::New:
        return;
    case Definition::Repeat:
        reportRepeat(check, name, first, parent, number);
        return;
    case Definition::NoRoom:
        break;
    }
    if (check.namesFullReported)
        return;
    check.namesFullReported = true;
    Message message;
    clearMessage(message);
    appendText(message, "no room for more than ");
    appendNumber(message, static_cast<std::int64_t>(check.names.count));
    appendText(message, " names: repeated names are not looked for from here on");
    reportFinding(*check.sink, definition.place, CheckId::TooManyNames, message);
}

// Starts a message about a header number as written: "unit number '4294967296'".
void startNumberMessage(Message& message, HeaderRecord record, const char* written,
                        std::size_t writtenLength) {
    clearMessage(message);
    appendText(message, headerRecordName(record));
    appendText(message, " number ");
    appendQuoted(message, written, writtenLength);
}

// A number past 4294967295 keeps only its last 32 bits, which may well be a small arc: nothing
// shows that it wrapped. True when reported.
bool checkNumberWraps(Check& check, HeaderRecord record, const char* written,
                      std::size_t writtenLength, std::int32_t number) {
    const std::size_t sign = *written == '-' || *written == '+' ? 1 : 0;
    std::uint64_t magnitude = 0;
    bool wraps = false;
    for (std::size_t i = sign; i < writtenLength && !wraps; ++i) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(written[i] - '0');
        wraps = magnitude > 4294967295u;
    }
    if (!wraps)
        return false;
    Message message;
    startNumberMessage(message, record, written, writtenLength);
    appendText(message, " is past 4294967295: travix keeps its last 32 bits, so the MIB says ");
    appendNumber(message, number);
    appendText(message, "; use a number from 0 to 2147483647");
    reportFinding(*check.sink, placeInPiece(check, written), CheckId::NumberWraps, message);
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// travix reads a header number to its first character that is not a digit and ignores the rest
// of the line: "41,732" is 41, "1.3.6.1.4.1.41732" is 1, "41 732" is 41.
void checkTextAfterNumber(Check& check, HeaderRecord record, const char* written,
                          std::size_t writtenLength) {
    const char* after = written + writtenLength;
    const char* next = skipBlanks(after);
    const bool grouped =
        (*after == ',' || *after == '.' || *after == '_' || *after == '\'') && isDigit(after[1]);
    const bool spaced = next != after && isDigit(*next);
    if (writtenLength == 0 || !isDigit(written[writtenLength - 1]) || !(grouped || spaced))
        return;
    std::size_t restLength = std::strcspn(after, "\r\n");
    while (restLength > 0 && (after[restLength - 1] == ' ' || after[restLength - 1] == '\t'))
        --restLength;
    Message message;
    startNumberMessage(message, record, written,
                       static_cast<std::size_t>(after - written) + restLength);
    appendText(message, " is read as ");
    appendQuoted(message, written, writtenLength);
    appendText(message, ": travix takes the digits up to the first other character and "
                        "ignores the rest; write the one number alone");
    reportFinding(*check.sink, placeInPiece(check, after), CheckId::NumberText, message);
}

// The type letter of the record being placed, as the scan took it.
const char* typeLetterAt(const Check& check) {
    const char* equals = skipBlanks(check.path + check.pathLength);
    return skipBlanks(equals + 1);
}

} // namespace

const char* headerRecordName(HeaderRecord record) {
    switch (record) {
    case HeaderRecord::Enterprise:
        return "enterprise";
    case HeaderRecord::Unit:
        return "unit";
    case HeaderRecord::Version:
        return "version";
    case HeaderRecord::Build:
        break;
    }
    return "build";
}

void checkHeaderName(Check& check, HeaderRecord record) {
    const HeaderValues& header = check.header;
    const char* names[] = {header.enterpriseName, header.unitName, header.versionName,
                           header.buildName};
    const std::int32_t numbers[] = {header.enterpriseNumber, header.unitNumber,
                                    header.versionNumber, header.buildNumber};
    const int index = static_cast<int>(record);
    DefinedName name{};
    name.kind = NameKind::Header;
    name.record = record;
    name.text = names[index];
    name.length = std::strlen(name.text);
    name.source = scanRecordName(check.piece).start;
    name.sourceLength = name.length;
    checkDefinedName(check, name, nullptr, 0);

    const std::int32_t number = numbers[index];
    const char* written = skipBlanks(skipBlanks(name.source + name.length) + 1);
    const std::size_t writtenLength = 1 + std::strspn(written + 1, "0123456789");
    checkTextAfterNumber(check, record, written, writtenLength);
    if (checkNumberWraps(check, record, written, writtenLength, number) || number >= 0)
        return;
    Message message;
    startNumberMessage(message, record, written, writtenLength);
    appendText(message, " is ");
    appendNumber(message, number);
    appendText(message, " in the MIB");
    if (*written != '-')
        appendText(message, " (numbers wrap around past 2147483647)");
    appendText(message, ": no OID arc is negative, and net-snmp reads it as a huge one; use a "
                        "number from 0 to 2147483647");
    reportFinding(*check.sink, placeInPiece(check, written), CheckId::NegativeArc, message);
}

void checkPlaced(void* context, const PlacedItem& item) {
    Check& check = *static_cast<Check*>(context);
    const ObjectPath& path = check.paths.lastPlaced;
    const std::size_t nameLength = static_cast<std::size_t>(item.nameLength);
    Message message;
    clearMessage(message);
    switch (item.what) {
    case Placed::Node:
    case Placed::Object: {
        DefinedName name{};
        name.kind = item.what == Placed::Node ? NameKind::Node : NameKind::Object;
        name.text = item.name;
        name.length = nameLength;
        const bool afterLeadingDots = item.depth > path.leadingDots;
        // A chained name starts with its parent's name only when the record spells the parent
        // as it was defined: an open node is recognised ignoring case.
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
        if (item.what != Placed::Object || check.typeLetter != 'q')
            return;
        appendText(message, "letter 'q' gives SYNTAX COUNTER64 in travix's MIB, a type SMI "
                            "spells Counter64: net-snmp, libsmi and npm load object ");
        appendQuoted(message, item.name, nameLength);
        appendText(message, " without a type; the strict module travix-dump writes types it as "
                            "Counter64");
        reportFinding(*check.sink, placeInPiece(check, typeLetterAt(check)), CheckId::Counter64,
                      message);
        return;
    }
    case Placed::UnknownTypeLetter:
        appendText(message, "type letter ");
        appendQuoted(message, &check.typeLetter, 1);
        appendText(message, " is none of c, i, l, b, s, q (letters are case-sensitive): object ");
        appendQuoted(message, item.name, nameLength);
        appendText(message, " is left out of the MIB");
        reportFinding(*check.sink, placeInPiece(check, typeLetterAt(check)), CheckId::UnknownType,
                      message);
        return;
    case Placed::OpenNodeOnly:
        break;
    }
    appendQuoted(message, check.path, check.pathLength);
    appendText(message, " names the open node ");
    appendQuoted(message, item.name, nameLength);
    appendText(message, ", not an object: nothing is written for this record; give the object a "
                        "name of its own");
    reportFinding(*check.sink, placeInPiece(check, check.path), CheckId::NamesOpenNode, message);
}
