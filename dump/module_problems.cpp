// Each descriptor is held to SMIv2's rules, then looked up, ignoring case, among those before it:
// libsmi warns of descriptors that differ only in case, and managers that look names up without
// their module take either.
#include "module_problems.h"

#include "../check/name_rules.h"
#include "../mib/ascii_names.h"
#include "descriptors.h"
#include "tool_names.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::uint64_t hashIgnoringCase(const char* text, std::size_t length) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < length; ++i)
        hash = (hash ^ static_cast<unsigned char>(lowered(text[i]))) * 1099511628211ull;
    return hash;
}

const char* kindName(PlacedKind kind) {
    switch (kind) {
    case PlacedKind::Header:
        return "header node";
    case PlacedKind::Node:
        return "node";
    case PlacedKind::Object:
        return "object";
    case PlacedKind::Conformance:
        return "conformance node";
    case PlacedKind::Group:
        return "object group";
    case PlacedKind::Compliance:
        break;
    }
    return "compliance statement";
}

bool isGenerated(const PlacedEntry& item) {
    return item.kind == PlacedKind::Conformance || item.kind == PlacedKind::Group ||
           item.kind == PlacedKind::Compliance;
}

// "object 'sys.name' (descriptor 'sysName')"; a generated item by its descriptor alone.
void appendSubject(Message& message, const DumpModule& module, const PlacedEntry& item) {
    char descriptor[DescriptorBufferSize];
    const std::size_t length = descriptorOf(module, item, descriptor);
    appendText(message, kindName(item.kind));
    appendText(message, " ");
    if (!isGenerated(item)) {
        appendQuoted(message, item.name, item.nameLength);
        appendText(message, " (descriptor ");
    }
    appendQuoted(message, descriptor, length);
    if (!isGenerated(item))
        appendText(message, ")");
}

SourcePlace placeOf(const PlacedEntry& item) {
    return SourcePlace{item.line, item.column};
}

bool isDescriptorText(const char* descriptor, std::size_t length) {
    if (length == 0 || !(descriptor[0] >= 'a' && descriptor[0] <= 'z'))
        return false;
    for (std::size_t i = 1; i < length; ++i) {
        const char c = descriptor[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// The conformance statements' descriptors are made from the build name: their faults are told
// at the build record, as the build name's.
SourcePlace blamedPlace(const DumpModule& module, const PlacedEntry& item) {
    return placeOf(isGenerated(item) ? itemAt(module, BuildItem) : item);
}

void appendFix(Message& message, const DumpModule& module, const PlacedEntry& item) {
    if (isGenerated(item))
        appendText(message, "; give the build another name");
    else if (module.prefixLength == 0)
        appendText(message, "; give a prefix with -p or rename it");
    else
        appendText(message, "; give another prefix with -p or rename it");
}

void reportTooLong(const DumpModule& module, const PlacedEntry& item, std::size_t length,
                   FindingSink& sink) {
    Message message;
    clearMessage(message);
    appendSubject(message, module, item);
    appendText(message, ": the descriptor is ");
    appendNumber(message, static_cast<std::int64_t>(length));
    appendText(message, " characters, more than the 64 SMIv2 allows");
    if (isGenerated(item)) {
        const PlacedEntry& build = itemAt(module, BuildItem);
        appendText(message, "; it is made from the build name ");
        appendQuoted(message, build.name, build.nameLength);
        appendText(message, ": shorten the build name");
    } else {
        appendText(message, module.prefixLength > 0 ? "; shorten the path or the prefix"
                                                    : "; shorten the path");
    }
    reportFinding(sink, blamedPlace(module, item), CheckId::DumpDescriptor, message);
}

// What the tools make of the descriptor (tool_names.def): an error where a tool refuses the
// module, misplaces an object or smilint warns; a warning where only pysmi's JSON document
// cannot be written.
void reportToolName(const DumpModule& module, const PlacedEntry& item, const char* descriptor,
                    std::size_t length, FindingSink& sink) {
    bool exact = false;
    const ToolName* row = findToolName(descriptor, length, exact);
    if (row == nullptr)
        return;
    Message message;
    clearMessage(message);
    appendSubject(message, module, item);
    if (exact) {
        appendText(message, ": ");
        appendText(message, row->proof);
    } else {
        appendText(message, ": the descriptor differs only in case from ");
        appendQuoted(message, row->name, std::strlen(row->name));
        appendText(message, ", which SMI defines: smilint -l 9 warns \"identifier ... differs "
                            "from ... only in case\"");
    }
    const ToolVerdict verdict = exact ? row->exact : row->otherCase;
    if (verdict == ToolVerdict::JsonFails) {
        appendText(message, "; the module itself loads in every tool");
        reportFindingAs(sink, blamedPlace(module, item), CheckId::DumpDescriptor, Severity::Warning,
                        message);
        return;
    }
    appendFix(message, module, item);
    reportFinding(sink, blamedPlace(module, item), CheckId::DumpDescriptor, message);
}

// The descriptor as SMIv2 and the tools take it: at most 64 characters, a lower-case letter and
// then letters and digits, not a keyword, not a name a tool holds for itself.
void reportDescriptorFaults(const DumpModule& module, const PlacedEntry& item,
                            const char* descriptor, std::size_t length, FindingSink& sink) {
    if (length > MaxDescriptorLength) {
        reportTooLong(module, item, length, sink);
        return;
    }
    const char* fault = nullptr;
    if (!isDescriptorText(descriptor, length))
        fault =
            length == 0 ? " is empty" : " is not a lower-case letter and then letters and digits";
    else if (isReservedWord(descriptor, length))
        fault = " is a keyword of MIB modules: every MIB compiler stops there";
    if (fault == nullptr) {
        reportToolName(module, item, descriptor, length, sink);
        return;
    }
    Message message;
    clearMessage(message);
    appendSubject(message, module, item);
    appendText(message, ": the descriptor");
    appendText(message, fault);
    appendFix(message, module, item);
    reportFinding(sink, blamedPlace(module, item), CheckId::DumpDescriptor, message);
}

void reportCollision(const DumpModule& module, const PlacedEntry& first, const PlacedEntry& again,
                     FindingSink& sink) {
    // The generated items come last; the record that takes their name is the one to change.
    const PlacedEntry& at = isGenerated(again) ? first : again;
    const PlacedEntry& other = isGenerated(again) ? again : first;
    Message message;
    clearMessage(message);
    appendSubject(message, module, at);
    appendText(message, " has the descriptor of ");
    appendSubject(message, module, other);
    if (!isGenerated(other)) {
        appendText(message, " (line ");
        appendNumber(message, static_cast<std::int64_t>(other.line));
        appendText(message, ")");
    }
    appendText(message, ", ignoring case: SMIv2 descriptors are one word without hyphens, so "
                        "'_', '.' and '-' in a path and the case of a letter no longer tell "
                        "names apart; rename ");
    appendText(message, isGenerated(other) ? "the record" : "one of them");
    reportFinding(sink, placeOf(at), CheckId::DumpCollision, message);
    if (isGenerated(other))
        return;
    clearMessage(message);
    appendSubject(message, module, other);
    appendText(message, " is defined here");
    reportNote(sink, placeOf(other), message);
}

// The items whose descriptor, ignoring case, is that of an item before them, each with the first
// such item, in the items' order. Found by sorting the descriptors' folded hashes with the items'
// indices, which the module's names make again where two hashes meet: no table of descriptors is
// kept, and the sort reads memory in order.
std::vector<std::pair<std::uint32_t, std::uint32_t>> findCollisions(const DumpModule& module) {
    const std::size_t count = module.tree.entries.size();
    std::vector<std::pair<std::uint64_t, std::uint32_t>> hashes(count);
    for (std::size_t index = 0; index < count; ++index) {
        char descriptor[DescriptorBufferSize];
        const std::size_t length = descriptorOf(module, itemAt(module, index), descriptor);
        hashes[index] = {hashIgnoringCase(descriptor, length), static_cast<std::uint32_t>(index)};
    }
    std::sort(hashes.begin(), hashes.end());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> collisions;
    for (std::size_t from = 0; from < count;) {
        std::size_t to = from + 1;
        while (to < count && hashes[to].first == hashes[from].first)
            ++to;
        // Within one hash, in the items' order: each is compared with the first ones before it.
        for (std::size_t at = from + 1; at < to; ++at) {
            char descriptor[DescriptorBufferSize];
            const std::size_t length =
                descriptorOf(module, itemAt(module, hashes[at].second), descriptor);
            for (std::size_t before = from; before < at; ++before) {
                char other[DescriptorBufferSize];
                const std::size_t otherLength =
                    descriptorOf(module, itemAt(module, hashes[before].second), other);
                if (equalIgnoringAsciiCase(other, otherLength, descriptor, length)) {
                    collisions.emplace_back(hashes[at].second, hashes[before].second);
                    break;
                }
            }
        }
        from = to;
    }
    std::sort(collisions.begin(), collisions.end());
    return collisions;
}

// Holds every descriptor to the rules and reports those that another before it takes.
bool reportDescriptors(const DumpModule& module, FindingSink& sink) {
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> collisions = findCollisions(module);
    auto collision = collisions.begin();
    for (std::size_t index = 0; index < module.tree.entries.size(); ++index) {
        const PlacedEntry& item = itemAt(module, index);
        char descriptor[DescriptorBufferSize];
        const std::size_t length = descriptorOf(module, item, descriptor);
        reportDescriptorFaults(module, item, descriptor, length, sink);
        if (collision != collisions.end() && collision->first == index) {
            reportCollision(module, itemAt(module, collision->second), item, sink);
            ++collision;
        }
    }
    return true;
}

void reportModuleName(const DumpModule& module, const char* moduleName, bool namedByOption,
                      FindingSink& sink) {
    const char* problem = moduleNameProblem(moduleName);
    const char* owner = standardModuleOwner(moduleName);
    if ((problem == nullptr && owner == nullptr) || namedByOption ||
        module.tree.entries.size() == 0)
        return;
    Message message;
    clearMessage(message);
    appendText(message, "the module name ");
    appendQuoted(message, moduleName, std::strlen(moduleName));
    if (problem != nullptr) {
        appendText(message, ", made from the enterprise and unit names, is not one SMIv2 allows (");
        appendText(message, problem);
        appendText(message, ")");
    } else {
        appendText(message, ", made from the enterprise and unit names, is the name of a "
                            "standard module (shipped with ");
        appendText(message, owner);
        appendText(message, "): the tools would take one for the other");
    }
    appendText(message, "; give the module a name with -m NAME");
    reportFinding(sink, placeOf(itemAt(module, 0)), CheckId::DumpModuleName, message);
}

// Children of the build node take arcs 1 up; a chosen conformance arc among them collides.
void reportConformanceArc(const DumpModule& module, std::int32_t arc, FindingSink& sink) {
    for (std::size_t index = BuildItem + 1; index < module.tree.entries.size(); ++index) {
        const PlacedEntry& item = itemAt(module, index);
        if (item.parent != BuildItem || item.arc != arc || isGenerated(item))
            continue;
        Message message;
        clearMessage(message);
        appendSubject(message, module, item);
        appendText(message, " takes arc ");
        appendNumber(message, arc);
        appendText(message, " under the build node, the arc chosen for the conformance node; "
                            "choose a free one with --conformance-arc (0 is never taken)");
        reportFinding(sink, placeOf(item), CheckId::DumpConformanceArc, message);
        return;
    }
}

// A node's children are numbered on from 1; past 2147483647 the numbers wrap negative.
void reportWrappedArc(const DumpModule& module, const PlacedEntry& item, FindingSink& sink) {
    if (item.arc >= 0 || item.kind == PlacedKind::Header)
        return;
    Message message;
    clearMessage(message);
    appendSubject(message, module, item);
    appendText(message, " gets a negative arc: its parent has more than 2147483647 children; "
                        "split the subtree");
    reportFinding(sink, placeOf(item), CheckId::DumpArc, message);
}

} // namespace

bool findModuleProblems(const DumpModule& module, const char* moduleName, bool namedByOption,
                        std::int32_t conformanceArc, FindingSink& sink) {
    reportModuleName(module, moduleName, namedByOption, sink);
    for (std::size_t index = 0; index < module.tree.entries.size(); ++index)
        reportWrappedArc(module, itemAt(module, index), sink);
    if (module.tree.objectCount > 0)
        reportConformanceArc(module, conformanceArc, sink);
    return reportDescriptors(module, sink);
}
