// Sibling lists built in one pass over the items.
#include "module_order.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool buildModuleOrder(const DumpModule& module, ModuleOrder& order) {
    const std::size_t bytes = (module.itemCount + 1) * sizeof(std::uint32_t);
    order.firstChild = static_cast<std::uint32_t*>(std::malloc(bytes));
    order.nextSibling = static_cast<std::uint32_t*>(std::malloc(bytes));
    std::uint32_t* lastChild = static_cast<std::uint32_t*>(std::malloc(bytes));
    if (order.firstChild == nullptr || order.nextSibling == nullptr || lastChild == nullptr) {
        std::free(lastChild);
        freeModuleOrder(order);
        return false;
    }
    std::memset(order.firstChild, 0xff, bytes);
    std::memset(order.nextSibling, 0xff, bytes);
    std::memset(lastChild, 0xff, bytes);
    for (std::size_t index = 1; index < module.itemCount; ++index) {
        const std::uint32_t parent = itemAt(module, index).parent;
        const std::int32_t arc = itemAt(module, index).arc;
        const std::uint32_t self = static_cast<std::uint32_t>(index);
        const std::uint32_t last = lastChild[parent];
        if (last == NoParent || itemAt(module, last).arc < arc) {
            if (last == NoParent)
                order.firstChild[parent] = self;
            else
                order.nextSibling[last] = self;
            lastChild[parent] = self;
            continue;
        }
        // Before a sibling of a higher arc.
        std::uint32_t* link = &order.firstChild[parent];
        while (itemAt(module, *link).arc < arc)
            link = &order.nextSibling[*link];
        order.nextSibling[self] = *link;
        *link = self;
    }
    std::free(lastChild);
    return true;
}

void freeModuleOrder(ModuleOrder& order) {
    std::free(order.firstChild);
    std::free(order.nextSibling);
    order.firstChild = nullptr;
    order.nextSibling = nullptr;
}

std::size_t appendArc(char (&out)[OidTextSize], std::size_t length, std::int32_t arc) {
    if (length + 13 > OidTextSize)
        return length;
    const int written = std::snprintf(out + length, OidTextSize - length, ".%d", arc);
    return written > 0 ? length + static_cast<std::size_t>(written) : length;
}

std::size_t oidText(const DumpModule& module, std::uint32_t index, char (&out)[OidTextSize]) {
    std::int32_t arcs[4 + PathTableLevels + 2];
    int depth = 0;
    for (std::uint32_t at = index;
         at != NoParent && depth < static_cast<int>(sizeof arcs / sizeof arcs[0]);
         at = itemAt(module, at).parent)
        arcs[depth++] = itemAt(module, at).arc;
    std::memcpy(out, "1.3.6.1.4.1", 12);
    std::size_t length = 11;
    while (depth > 0)
        length = appendArc(out, length, arcs[--depth]);
    return length;
}
