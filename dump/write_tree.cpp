// The OID tree as libsmi's tree dump draws it: from the highest node of the module with more
// than one child, each node with its arc, each object with its access, its type and its arc.
#include "annotated_clauses.h"
#include "conformance.h"
#include "formats.h"
#include "module_order.h"
#include "text_out.h"

namespace {

bool isObject(const PlacedEntry& item) {
    return item.kind == PlacedKind::Object;
}

// Letters b and s draw as OctetString and q as Counter64; any other letter, or none that is
// listed, falls to Integer32.
const char* typeName(char typeLetter) {
    switch (typeLetter) {
    case 'b':
    case 's':
        return "OctetString";
    case 'q':
        return "Counter64";
    default:
        break;
    }
    return "Integer32";
}

// Read, write, and accessible for notifications.
const char* accessFlags(char typeLetter) {
    // Only the letter q, the one typeName draws as Counter64, loses the write flag; every other
    // letter is drawn writable.
    return typeLetter == 'q' ? "r-n" : "rwn";
}

// Holds what every level of drawChildren shares; prefix is one buffer overwritten in place as the
// recursion descends, so only its first prefixLength characters are meaningful at a given depth.
struct Drawing {
    const DumpInput& input;
    const DumpModule& module;
    const ModuleOrder& order;
    MibStream& out;
    // The lines drawn to the left of a node's children: three characters a level.
    char prefix[3 * (4 + PathTableLevels + 4) + 1];
};

// An annotated object's type and access as libsmi's tree names them: its textual convention,
// Enumeration for named numbers.
const char* treeTypeName(const Drawing& drawing, const PlacedEntry& item) {
    // Without an annotation for the object, the type comes from its letter alone.
    const ObjectAnnotation* annotation = objectAnnotation(drawing.input, item);
    return annotation == nullptr ? typeName(item.letter)
                                 : annotatedTypeName(annotation, item.letter);
}

const char* treeAccessFlags(const Drawing& drawing, const PlacedEntry& item) {
    const ObjectAnnotation* annotation = objectAnnotation(drawing.input, item);
    // The letter's access is the fallback both when nothing annotates the object and when its
    // annotation gives no access clause.
    if (annotation == nullptr || !annotation->access.given)
        return accessFlags(item.letter);
    const std::string& access = annotation->access.text;
    // Any other access text draws as --n, with neither read nor write.
    return access == "read-only" ? "r-n" : access == "read-write" ? "rwn" : "--n";
}

// libsmi marks what is deprecated with x and what is obsolete with o.
const char* statusMark(const Drawing& drawing, const PlacedEntry& item) {
    // An entry whose status is never found is drawn current, as +.
    const char* status = "current";
    // Groups and compliances carry their own status; objects are looked up by objectAnnotation and
    // other nodes by their entry name, and only when annotations exist.
    if (item.kind == PlacedKind::Group || item.kind == PlacedKind::Compliance) {
        status = statementStatus(item);
    } else if (drawing.input.annotations != nullptr) {
        const ObjectAnnotation* annotation =
            isObject(item) ? objectAnnotation(drawing.input, item)
                           : findNodeAnnotation(*drawing.input.annotations, entryName(item));
        if (annotation != nullptr && annotation->status.given)
            status = annotation->status.text.c_str();
    }
    return std::strcmp(status, "deprecated") == 0 ? "x"
           : std::strcmp(status, "obsolete") == 0 ? "o"
                                                  : "+";
}

// Draws the descriptor followed by the arc, e.g. a node at arc 3 ends as name(3) and a newline.
void putItemName(const Drawing& drawing, const PlacedEntry& item) {
    putDescriptor(drawing.out, drawing.module, item);
    putText(drawing.out, "(");
    putInteger(drawing.out, item.arc);
    putText(drawing.out, ")\n");
}

void drawChildren(Drawing& drawing, std::uint32_t parent, std::size_t prefixLength) {
    const DumpModule& module = drawing.module;
    MibStream& out = drawing.out;
    // Another level needs three more characters plus the terminator; a subtree deeper than the
    // prefix can hold is not drawn.
    if (prefixLength + 3 >= sizeof drawing.prefix)
        return;
    // A first pass over the siblings finds the longest object type name, so that the descriptors
    // of all objects under one parent line up; non-objects count as zero.
    std::size_t typeWidth = 0;
    for (std::uint32_t child = drawing.order.firstChild[parent]; child != NoPlacedEntry;
         child = drawing.order.nextSibling[child]) {
        const PlacedEntry& item = itemAt(module, child);
        const std::size_t width = isObject(item) ? std::strlen(treeTypeName(drawing, item)) : 0;
        if (width > typeWidth)
            typeWidth = width;
    }
    // A spacer line with a bar goes before each node, except between two objects in a row, which
    // are drawn on adjacent lines.
    bool lastWasObject = false;
    for (std::uint32_t child = drawing.order.firstChild[parent]; child != NoPlacedEntry;
         child = drawing.order.nextSibling[child]) {
        const PlacedEntry& item = itemAt(module, child);
        const bool last = drawing.order.nextSibling[child] == NoPlacedEntry;
        if (!isObject(item) || !lastWasObject) {
            putText(out, drawing.prefix, prefixLength);
            putText(out, "  |\n");
        }
        putText(out, drawing.prefix, prefixLength);
        if (isObject(item)) {
            putText(out, "  ");
            putText(out, statusMark(drawing, item));
            putText(out, "-- ");
            putText(out, treeAccessFlags(drawing, item));
            putText(out, " ");
            const char* type = treeTypeName(drawing, item);
            putText(out, type);
            // Pads every type to typeWidth plus one: with Integer32 (9) and OctetString (11) as
            // siblings, typeWidth is 11, so Integer32 gets 3 blanks and OctetString 1.
            putBlanks(out, typeWidth + 1 - std::strlen(type));
        } else {
            putText(out, "  ");
            putText(out, statusMark(drawing, item));
            putText(out, "--");
        }
        putItemName(drawing, item);
        lastWasObject = isObject(item);
        // Written just before descending, so this child's subtree sees a bar while more siblings
        // follow and blanks under the last one; the next sibling overwrites the same three
        // characters.
        std::memcpy(drawing.prefix + prefixLength, last ? "   " : "  |", 3);
        drawChildren(drawing, child, prefixLength + 3);
    }
}

} // namespace

void writeTree(const DumpInput& input, MibStream& out) {
    const DumpModule& module = *input.module;
    putText(out, "# ");
    putText(out, input.moduleName);
    putText(out, " registration tree (generated by travix-dump " TRAVIX_VERSION ")\n\n");
    // A module with no entries gets only the header line.
    if (module.tree.entries.size() == 0)
        return;
    const ModuleOrder& order = *input.order;
    // Walks down from entry 0 while a node has exactly one child: if entry 0 has a single child
    // whose node has three children, the drawing starts at that child.
    std::uint32_t root = 0;
    while (order.firstChild[root] != NoPlacedEntry &&
           order.nextSibling[order.firstChild[root]] == NoPlacedEntry)
        root = order.firstChild[root];
    // The prefix starts zeroed, so the root's children are drawn with no leading lines.
    Drawing drawing{input, module, order, out, {}};
    char oid[OidTextSize];
    putText(out, "--");
    putDescriptor(out, module, itemAt(module, root));
    putText(out, "(");
    // The root line shows its whole OID in text, not only its arc; oidText's return value is the
    // length put out.
    putText(out, oid, oidText(module, root, oid));
    putText(out, ")\n");
    drawChildren(drawing, root, 0);
}
