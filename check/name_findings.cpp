// What the names a record defines get: the SMI descriptor rules, repeats of names defined before,
// and what placement did with the record.
#include "../driver/record_scan.h"
#include "check_state.h"
#include "name_rules.h"

#include <cinttypes>
#include <cstring>
#include <string>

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

std::string subject(const DefinedName& name) {
    std::string text = name.kind == NameKind::Header
                           ? std::string(headerRecordName(name.record)) + " name"
                           : std::string(kindName(name.kind));
    return text + " " + quoted(name.text, name.length);
}

const char* sourceOf(const DefinedName& name, std::size_t at) {
    if (name.kind == NameKind::Header)
        return name.source + at;
    if (name.length == 0)
        return name.source + name.emptyComponent;
    return name.source + name.leadingDots + at;
}

std::string quotedCharacter(char c) {
    return quoted(&c, 1);
}

// Why a hyphen of a chained name stands where it does.
std::string hyphenCause(const DefinedName& name, std::size_t at, bool pair) {
    if (name.kind == NameKind::Header)
        return std::string();
    const char* from = sourceOf(name, at);
    const char* pathEnd = name.source + name.sourceLength;
    if (!pair) {
        if (*from == '.')
            return from + 1 == pathEnd ? ", from the '.' that ends the path"
                                       : ", from an empty path component ('..')";
        return std::string(", from a component that ends in ") + quotedCharacter(*from);
    }
    if (from[0] == '.' && from[1] == '.')
        return ", from an empty path component ('..')";
    return ", from " + quoted(from, 2) + " in the path, both written as '-'";
}

std::string faultMessage(const DefinedName& name, const NameFinding& finding) {
    const std::string who = subject(name);
    const char* refused = "libsmi drops it and pysmi refuses the module";
    switch (finding.fault) {
    case NameFault::Empty:
        return std::string("an empty path component gives a ") + kindName(name.kind) +
               " with an empty name: net-snmp, libsmi and pysmi refuse the whole module; remove "
               "the extra '.'";
    case NameFault::UpperCaseStart:
        return who + " starts with an upper-case letter: " + refused +
               "; start the path with a lower-case letter";
    case NameFault::NonLetterStart:
        return who + " starts with " + quotedCharacter(name.text[0]) +
               ", not a letter: " + refused + "; start it with a lower-case letter";
    case NameFault::InvalidCharacter: {
        const char c = name.text[finding.at];
        std::string message = who + " holds " + quotedCharacter(c) +
                              ": a MIB name has only letters, digits and hyphens, and SNMP tools "
                              "refuse the module or misread it; ";
        if (name.kind == NameKind::Header && c == '_')
            return message + "header names keep their '_' (paths turn it into '-'): write '-'";
        return message + "remove it";
    }
    case NameFault::Hyphen: {
        const bool pair = finding.at + 1 < name.length;
        return who + (pair ? " has two hyphens in a row" : " ends in a hyphen") +
               hyphenCause(name, finding.at, pair) + ": " + refused +
               "; remove the extra character";
    }
    case NameFault::ReservedWord:
        return who + " is a keyword of MIB files: net-snmp refuses the module; rename it";
    case NameFault::TooLong:
        break;
    }
    return who + " is " + std::to_string(name.length) +
           " characters long, more than the 64 SMI allows: libsmi reports it, the other tools "
           "load it; shorten it";
}

const char* faultCheck(NameFault fault) {
    switch (fault) {
    case NameFault::Empty:
        return "empty-name";
    case NameFault::UpperCaseStart:
        return "upper-case-start";
    case NameFault::NonLetterStart:
        return "digit-start";
    case NameFault::InvalidCharacter:
        return "invalid-character";
    case NameFault::Hyphen:
        return "hyphen-name";
    case NameFault::ReservedWord:
        return "reserved-word";
    case NameFault::TooLong:
        break;
    }
    return "long-name";
}

void reportNameFaults(Check& check, const DefinedName& name) {
    NameFinding found[MaxNameFindings];
    const int count = checkName(name.text, name.length, name.newFrom, found);
    for (int i = 0; i < count; ++i) {
        const Severity severity =
            found[i].fault == NameFault::TooLong ? Severity::Warning : Severity::Error;
        reportFinding(*check.sink, placeInPiece(check, sourceOf(name, found[i].at)), severity,
                      faultCheck(found[i].fault), faultMessage(name, found[i]));
    }
}

std::string lineText(std::uint64_t line) {
    char text[24];
    std::snprintf(text, sizeof text, "%" PRIu64, line);
    return text;
}

// A repeat of a name defined before, said for what the two definitions are.
void reportRepeat(Check& check, const DefinedName& name, const NameDefinition& first,
                  const PathLevel* parent, std::int32_t number) {
    const SourcePlace place = placeInPiece(check, sourceOf(name, 0));
    const std::string who = subject(name);
    const std::string shown = quoted(name.text, name.length);
    if (first.kind == NameKind::Imported) {
        if (name.kind == NameKind::Header)
            reportFinding(*check.sink, place, Severity::Error, "duplicate-name",
                          who + " is the node the module imports from RFC1155-SMI and hangs "
                                "under: the module defines it again; choose another name");
        else
            reportFinding(*check.sink, place, Severity::Error, "shadows-header",
                          who +
                              " has the name of the node the module hangs under: net-snmp "
                              "resolves " +
                              shown + " to this " + kindName(name.kind) + " instead; rename it");
        return;
    }
    if (name.kind == NameKind::Header) {
        reportFinding(*check.sink, place, Severity::Error, "duplicate-name",
                      who + " repeats the name of a header node before it (line " +
                          lineText(first.place.line) +
                          "): the module defines it twice and tools resolve it to one of the "
                          "two; give it a name of its own");
    } else if (first.kind == NameKind::Header) {
        reportFinding(*check.sink, place, Severity::Error, "shadows-header",
                      who + " has the name of a header node (line " + lineText(first.place.line) +
                          "): net-snmp resolves " + shown + " to this " + kindName(name.kind) +
                          ", not to the header node; rename it");
    } else if (first.kind == NameKind::Node && name.kind == NameKind::Node) {
        reportFinding(*check.sink, place, Severity::Error, "duplicate-name",
                      who + " is defined again here, as child " + std::to_string(number) + " of " +
                          quoted(parent->name, static_cast<std::size_t>(parent->nameLength)) +
                          " (first at line " + lineText(first.place.line) +
                          "): the records of its subtree are not together, so travix writes the "
                          "node twice; SNMP tools keep one of the two, and net-snmp hangs the "
                          "objects of both below the second, where they get wrong or shared "
                          "OIDs; keep the records of one subtree together");
    } else if (first.kind == name.kind) {
        reportFinding(*check.sink, place, Severity::Error, "duplicate-name",
                      who + " is defined again here (first at line " + lineText(first.place.line) +
                          "): the MIB gets it twice, SNMP tools keep one of the two and pysmi "
                          "refuses the module; remove the repeated record or rename one");
    } else {
        reportFinding(*check.sink, place, Severity::Error, "duplicate-name",
                      who + " is defined again here, first as " + kindName(first.kind) + " (line " +
                          lineText(first.place.line) +
                          "): SNMP tools keep one of the two and pysmi refuses the module; "
                          "rename one of them");
    }
    reportNote(*check.sink, first.place,
               std::string(kindName(first.kind)) + " " + shown + " is first defined here");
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
    if (!check.namesFullReported) {
        check.namesFullReported = true;
        reportFinding(*check.sink, definition.place, Severity::Warning, "too-many-names",
                      "more than " + std::to_string(MaxDefinedNames) +
                          " names: repeated names are not looked for from here on");
    }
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

const char* skipBlanks(const char* text) {
    return text + std::strspn(text, " \t\v\f");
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
    if (number >= 0)
        return;
    const char* written = skipBlanks(skipBlanks(name.source + name.length) + 1);
    const std::size_t writtenLength = 1 + std::strspn(written + 1, "0123456789");
    std::string message = std::string(headerRecordName(record)) + " number " +
                          quoted(written, writtenLength) + " is " + std::to_string(number) +
                          " in the MIB";
    if (*written != '-')
        message += " (numbers wrap around past 2147483647)";
    reportFinding(*check.sink, placeInPiece(check, written), Severity::Error, "negative-arc",
                  message + ": no OID arc is negative, and net-snmp reads it as a huge one; use a "
                            "number from 0 to 2147483647");
}

void checkPlaced(void* context, const PlacedItem& item) {
    Check& check = *static_cast<Check*>(context);
    const ObjectPath& path = check.paths.lastPlaced;
    const std::size_t nameLength = static_cast<std::size_t>(item.nameLength);
    switch (item.what) {
    case Placed::Node:
    case Placed::Object: {
        DefinedName name{};
        name.kind = item.what == Placed::Node ? NameKind::Node : NameKind::Object;
        name.text = item.name;
        name.length = static_cast<std::size_t>(item.nameLength);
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
        if (item.what == Placed::Object && check.typeLetter == 'q')
            reportFinding(*check.sink, placeInPiece(check, typeLetterAt(check)), Severity::Warning,
                          "counter64",
                          "letter 'q' gives SYNTAX COUNTER64, a type SMI spells Counter64: "
                          "net-snmp, libsmi and npm load object " +
                              quoted(item.name, nameLength) +
                              " without a type; use 'c', 'i' or 'l' if an INTEGER will do");
        return;
    }
    case Placed::UnknownTypeLetter:
        reportFinding(*check.sink, placeInPiece(check, typeLetterAt(check)), Severity::Error,
                      "unknown-type",
                      "type letter " + quotedCharacter(check.typeLetter) +
                          " is none of c, i, l, b, s, q (letters are case-sensitive): object " +
                          quoted(item.name, nameLength) + " is left out of the MIB");
        return;
    case Placed::OpenNodeOnly:
        break;
    }
    reportFinding(*check.sink, placeInPiece(check, check.path), Severity::Error, "names-open-node",
                  quoted(check.path, check.pathLength) + " names the open node " +
                      quoted(item.name, nameLength) +
                      ", not an object: nothing is written for this record; give the object a "
                      "name of its own");
}
