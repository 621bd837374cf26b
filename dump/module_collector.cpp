// Mirrors travix's open branch with the module's items: a node opened at a depth replaces what
// was open there, and every item's parent is the item open one level up.
#include "module_collector.h"

#include <cstring>

namespace {

void headerAccepted(void* context, HeaderRecord record, const HeaderValues& header,
                    SourcePlace place) {
    DumpModule& module = *static_cast<DumpModule*>(context);
    module.header = header;
    const char* name = header.enterpriseName;
    std::uint32_t parent = NoParent;
    std::int32_t arc = header.enterpriseNumber;
    switch (record) {
    case HeaderRecord::Enterprise:
        break;
    case HeaderRecord::Unit:
        name = header.unitName;
        parent = 0;
        arc = header.unitNumber;
        break;
    case HeaderRecord::Version:
        name = header.versionName;
        parent = 1;
        arc = header.versionNumber;
        break;
    case HeaderRecord::Build:
        name = header.buildName;
        parent = 2;
        arc = header.buildNumber;
        break;
    }
    const std::uint32_t index =
        addItem(module, ItemKind::Header, parent, arc, name, std::strlen(name), place, '\0');
    if (record == HeaderRecord::Build)
        module.open[0] = index;
}

void placed(void* context, const PlacedItem& item, SourcePlace record, const char* path,
            std::size_t pathLength, char typeLetter) {
    DumpModule& module = *static_cast<DumpModule*>(context);
    if (item.depth < 1 || item.depth >= PathTableLevels)
        return;
    const std::uint32_t parent = module.open[item.depth - 1];
    // A chained name has a character for each of the path's past its leading dots: a node stands
    // for as much of the path as its name is long.
    std::size_t leadingDots = 0;
    while (leadingDots < pathLength && path[leadingDots] == '.')
        ++leadingDots;
    std::size_t nodeLength = static_cast<std::size_t>(item.nameLength);
    if (nodeLength > pathLength - leadingDots)
        nodeLength = pathLength - leadingDots;
    switch (item.what) {
    case Placed::Node:
        module.open[item.depth] = addItem(module, ItemKind::Node, parent, item.number,
                                          path + leadingDots, nodeLength, record, '\0');
        return;
    case Placed::Object:
        addItem(module, ItemKind::Object, parent, item.number, path, pathLength, record,
                typeLetter);
        return;
    case Placed::UnknownTypeLetter:
    case Placed::OpenNodeOnly:
        // Nothing reaches the module; the checker reports both as errors.
        return;
    }
}

} // namespace

WalkObserver moduleCollector(DumpModule& module) {
    return WalkObserver{headerAccepted, placed, &module};
}
