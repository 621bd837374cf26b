// Sibling lists built in one pass over the items.
#include "module_order.h"

#include <cstdio>
#include <cstring>

bool buildModuleOrder(const DumpModule& module, ModuleOrder& order) {
    const std::size_t count = module.tree.entries.size() + 1;
    order.firstChild.assign(count, NoPlacedEntry);
    order.nextSibling.assign(count, NoPlacedEntry);
    std::vector<std::uint32_t> lastChild(count, NoPlacedEntry);
    // Entry 0 is skipped and gets no sibling link. Children usually come in rising arcs, so each
    // is linked after its parent's last child in constant time; only a lower or equal arc walks
    // the list.
    for (std::size_t index = 1; index < module.tree.entries.size(); ++index) {
        const std::uint32_t parent = itemAt(module, index).parent;
        const std::int32_t arc = itemAt(module, index).arc;
        const std::uint32_t self = static_cast<std::uint32_t>(index);
        const std::uint32_t last = lastChild[parent];
        // For example, children with arcs 1, 2, 3 are each appended; a later child with arc 0 goes
        // to the walk and is put before arc 1.
        if (last == NoPlacedEntry || itemAt(module, last).arc < arc) {
            if (last == NoPlacedEntry)
                order.firstChild[parent] = self;
            else
                order.nextSibling[last] = self;
            lastChild[parent] = self;
            continue;
        }
        // Before a sibling of a higher arc.
        std::uint32_t* link = &order.firstChild[parent];
        // The walk ends at the parent's last child at the latest, because that child's arc is not
        // below this one. An equal arc is put before its twin, and lastChild stays as it was.
        while (itemAt(module, *link).arc < arc)
            link = &order.nextSibling[*link];
        order.nextSibling[self] = *link;
        *link = self;
    }
    return true;
}

std::size_t appendArc(char (&out)[OidTextSize], std::size_t length, std::int32_t arc) {
    // 13 leaves room for a dot, up to 11 characters ("-2147483648") and the NUL; when there is no
    // room, the arc is dropped and the length stays the same.
    if (length + 13 > OidTextSize)
        return length;
    const int written = std::snprintf(out + length, OidTextSize - length, ".%d", arc);
    return written > 0 ? length + static_cast<std::size_t>(written) : length;
}

std::size_t oidText(const DumpModule& module, std::uint32_t index, char (&out)[OidTextSize]) {
    std::int32_t arcs[4 + PathTableLevels + 2];
    int depth = 0;
    // Arcs are gathered from the item up to the root, leaf first, then written in reverse after
    // the enterprise prefix; a chain longer than the array is cut off.
    for (std::uint32_t at = index;
         at != NoPlacedEntry && depth < static_cast<int>(sizeof arcs / sizeof arcs[0]);
         at = itemAt(module, at).parent)
        arcs[depth++] = itemAt(module, at).arc;
    // The 12 bytes include the NUL, so the text is terminated even when there are no arcs to
    // append.
    std::memcpy(out, "1.3.6.1.4.1", 12);
    std::size_t length = 11;
    while (depth > 0)
        length = appendArc(out, length, arcs[--depth]);
    return length;
}
