// Placing an object record with travix's own placement, and what its outcome comes to.
#include "placement_findings.h"

#include "name_findings.h"

namespace {

// The type letter of the record being placed, as the scan took it.
const char* typeLetterAt(const Check& check) {
    const char* equals = skipBlanks(check.path + check.pathLength);
    return skipBlanks(equals + 1);
}

void checkPlaced(Check& check, const PlacedItem& item) {
    const std::size_t nameLength = static_cast<std::size_t>(item.nameLength);
    switch (item.what) {
    case Placed::Node:
    case Placed::Object:
        checkPlacedName(check, item);
        if (item.what != Placed::Object || check.typeLetter != 'q')
            return;
        // A file may hold a million of these, nearly all past --max-findings: the quoted name is
        // made only for those shown.
        if (admitFinding(*check.sink, messageInfo(MessageId::LetterQ).check,
                         messageSeverity(MessageId::LetterQ)))
            showFinding(*check.sink, makeFinding(*check.sink, MessageId::LetterQ,
                                                 placeInPiece(check, typeLetterAt(check)),
                                                 {escapedText(item.name, nameLength)}));
        return;
    case Placed::UnknownTypeLetter:
        report(*check.sink, MessageId::UnknownTypeLetter, placeInPiece(check, typeLetterAt(check)),
               escapedText(&check.typeLetter, 1), escapedText(item.name, nameLength));
        return;
    case Placed::OpenNodeOnly:
        break;
    }
    report(*check.sink, MessageId::PathNamesOpenNode, placeInPiece(check, check.path),
           escapedText(check.path, check.pathLength), escapedText(item.name, nameLength));
}

} // namespace

void placedInWalk(void* context, const PlacedItem& item) {
    Check& check = *static_cast<Check*>(context);
    checkPlaced(check, item);
    // The walk's own tree is only for finding names again: it takes their first definitions.
    if (check.tree == &check.ownTree && !check.nameToKeep)
        return;
    const SourcePlace record = placeInPiece(check, check.path);
    keepDefinedName(check,
                    recordPlacedEntry(*check.tree, item, record, check.path, check.pathLength,
                                      check.typeLetter, check.number),
                    record);
}

void placeRecord(Check& check, const ScannedWord& path, char typeLetter, std::int32_t number) {
    check.path = path.start;
    check.pathLength = path.length;
    check.typeLetter = typeLetter;
    check.number = number;
    placeObjectTelling(check.writer, path.start, path.length, typeLetter, check.listener);
}
