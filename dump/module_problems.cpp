// Each descriptor is held to SMIv2's rules, then looked up, ignoring case, among those before it:
// libsmi warns of descriptors that differ only in case, and managers that look names up without
// their module take either.
#include "module_problems.h"

#include "../check/name_rules.h"
#include "../mib/ascii_names.h"
#include "descriptors.h"
#include "tool_names.h"

#include <cstdlib>
#include <cstring>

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

const char* kindName(ItemKind kind) {
    switch (kind) {
    case ItemKind::Header:
        return "header node";
    case ItemKind::Node:
        return "node";
    case ItemKind::Object:
        return "object";
    case ItemKind::Conformance:
        return "conformance node";
    case ItemKind::Group:
        return "object group";
    case ItemKind::Compliance:
        break;
    }
    return "compliance statement";
}

bool isGenerated(const ModuleItem& item) {
    return item.kind == ItemKind::Conformance || item.kind == ItemKind::Group ||
           item.kind == ItemKind::Compliance;
}

// "object 'sys.name' (descriptor 'sysName')"; a generated item by its descriptor alone.
void appendSubject(Message& message, const DumpModule& module, const ModuleItem& item) {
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

SourcePlace placeOf(const ModuleItem& item) {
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
SourcePlace blamedPlace(const DumpModule& module, const ModuleItem& item) {
    return placeOf(isGenerated(item) ? itemAt(module, BuildItem) : item);
}

void appendFix(Message& message, const DumpModule& module, const ModuleItem& item) {
    if (isGenerated(item))
        appendText(message, "; give the build another name");
    else if (module.prefixLength == 0)
        appendText(message, "; give a prefix with -p or rename it");
    else
        appendText(message, "; give another prefix with -p or rename it");
}

void reportTooLong(const DumpModule& module, const ModuleItem& item, std::size_t length,
                   FindingSink& sink) {
    Message message;
    clearMessage(message);
    appendSubject(message, module, item);
    appendText(message, ": the descriptor is ");
    appendNumber(message, static_cast<std::int64_t>(length));
    appendText(message, " characters, more than the 64 SMIv2 allows");
    appendText(message,
               module.prefixLength > 0 ? "; shorten the path or the prefix" : "; shorten the path");
    reportFinding(sink, placeOf(item), CheckId::DumpDescriptor, message);
}

// The conformance statements' descriptors are the build's with a word added: one error at the
// build record, for the longest of them, says how short the build's descriptor must be. A build
// descriptor too long itself has its own error, which covers them.
void reportConformanceTooLong(const DumpModule& module, FindingSink& sink) {
    const ModuleItem& build = itemAt(module, BuildItem);
    char buildDescriptor[DescriptorBufferSize];
    const std::size_t buildLength = descriptorOf(module, build, buildDescriptor);
    char longest[DescriptorBufferSize];
    std::size_t longestLength = 0;
    for (std::size_t index = module.itemCount; index > BuildItem + 1; --index) {
        const ModuleItem& item = itemAt(module, index - 1);
        if (!isGenerated(item))
            break;
        char descriptor[DescriptorBufferSize];
        const std::size_t length = descriptorOf(module, item, descriptor);
        if (length > longestLength) {
            std::memcpy(longest, descriptor, length);
            longestLength = length;
        }
    }
    if (buildLength > MaxDescriptorLength || longestLength <= MaxDescriptorLength)
        return;
    Message message;
    clearMessage(message);
    appendSubject(message, module, build);
    appendText(message, ": travix-dump names its conformance statements after it, and ");
    appendQuoted(message, longest, longestLength);
    appendText(message, " is ");
    appendNumber(message, static_cast<std::int64_t>(longestLength));
    appendText(message, " characters, more than the 64 SMIv2 allows; shorten the build name");
    appendText(message, module.prefixLength > 0 ? " or the prefix" : "");
    appendText(message, " to a descriptor of at most ");
    appendNumber(message,
                 static_cast<std::int64_t>(MaxDescriptorLength - (longestLength - buildLength)));
    appendText(message, " characters");
    reportFinding(sink, placeOf(build), CheckId::DumpDescriptor, message);
}

// What the tools make of the descriptor (tool_names.def): an error where a tool refuses the
// module, misplaces an object or smilint warns; a warning where only pysmi's JSON document
// cannot be written.
void reportToolName(const DumpModule& module, const ModuleItem& item, const char* descriptor,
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
void reportDescriptorFaults(const DumpModule& module, const ModuleItem& item,
                            const char* descriptor, std::size_t length, FindingSink& sink) {
    if (length > MaxDescriptorLength) {
        if (!isGenerated(item))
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

void reportCollision(const DumpModule& module, const ModuleItem& first, const ModuleItem& again,
                     FindingSink& sink) {
    // The generated items come last; the record that takes their name is the one to change.
    const ModuleItem& at = isGenerated(again) ? first : again;
    const ModuleItem& other = isGenerated(again) ? again : first;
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

// A descriptor made ahead of its lookup, so that its slot is on its way from memory meanwhile.
struct Ahead {
    char descriptor[DescriptorBufferSize];
    std::size_t length;
    std::uint64_t hash;
};

constexpr std::size_t LookAhead = 8; // a power of two

// Holds every descriptor to the rules and looks it up among those before it. A slot holds an
// item's index and 32 bits of its hash, so that only a likely match is made again and compared.
// The table is far larger than any cache: each lookup is a wait for memory, which looking
// LookAhead items ahead overlaps.
bool reportDescriptors(const DumpModule& module, FindingSink& sink) {
    std::size_t slotCount = 1024;
    while (slotCount < 2 * module.itemCount)
        slotCount *= 2;
    std::uint64_t* slots = static_cast<std::uint64_t*>(std::malloc(slotCount * sizeof *slots));
    Ahead* ahead = static_cast<Ahead*>(std::malloc(LookAhead * sizeof(Ahead)));
    if (slots == nullptr || ahead == nullptr) {
        std::free(slots);
        std::free(ahead);
        return false;
    }
    constexpr std::uint64_t Empty = ~std::uint64_t{0};
    std::memset(slots, 0xff, slotCount * sizeof *slots);
    const auto prepare = [&](std::size_t index) {
        Ahead& next = ahead[index & (LookAhead - 1)];
        next.length = descriptorOf(module, itemAt(module, index), next.descriptor);
        next.hash = hashIgnoringCase(next.descriptor, next.length);
        __builtin_prefetch(&slots[next.hash & (slotCount - 1)]);
    };
    for (std::size_t index = 0; index < module.itemCount && index < LookAhead; ++index)
        prepare(index);
    for (std::size_t index = 0; index < module.itemCount; ++index) {
        const ModuleItem& item = itemAt(module, index);
        const Ahead& now = ahead[index & (LookAhead - 1)];
        reportDescriptorFaults(module, item, now.descriptor, now.length, sink);
        if (index == BuildItem)
            reportConformanceTooLong(module, sink);
        const std::uint64_t tag = now.hash >> 32 << 32;
        std::size_t slot = now.hash & (slotCount - 1);
        for (; slots[slot] != Empty; slot = (slot + 1) & (slotCount - 1)) {
            if ((slots[slot] >> 32 << 32) != tag)
                continue;
            char before[DescriptorBufferSize];
            const std::size_t beforeLength =
                descriptorOf(module, itemAt(module, slots[slot] & 0xffffffffu), before);
            if (equalIgnoringAsciiCase(before, beforeLength, now.descriptor, now.length))
                break;
        }
        if (slots[slot] == Empty)
            slots[slot] = tag | index;
        else
            reportCollision(module, itemAt(module, slots[slot] & 0xffffffffu), item, sink);
        if (index + LookAhead < module.itemCount)
            prepare(index + LookAhead);
    }
    std::free(ahead);
    std::free(slots);
    return true;
}

void reportModuleName(const DumpModule& module, const char* moduleName, bool namedByOption,
                      FindingSink& sink) {
    const char* problem = moduleNameProblem(moduleName);
    const char* owner = standardModuleOwner(moduleName);
    if ((problem == nullptr && owner == nullptr) || namedByOption || module.itemCount == 0)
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
    for (std::size_t index = BuildItem + 1; index < module.itemCount; ++index) {
        const ModuleItem& item = itemAt(module, index);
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
void reportWrappedArc(const DumpModule& module, const ModuleItem& item, FindingSink& sink) {
    if (item.arc >= 0 || item.kind == ItemKind::Header)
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
    for (std::size_t index = 0; index < module.itemCount; ++index)
        reportWrappedArc(module, itemAt(module, index), sink);
    if (module.objectCount > 0)
        reportConformanceArc(module, conformanceArc, sink);
    return reportDescriptors(module, sink);
}
