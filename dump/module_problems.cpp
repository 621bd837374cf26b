// Each descriptor is held to SMIv2's rules, then looked up, ignoring case, among those before it:
// libsmi warns of descriptors that differ only in case, and managers that look names up without
// their module take either.
#include "module_problems.h"

#include "../check/name_rules.h"
#include "descriptors.h"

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

bool equalIgnoringCase(const char* a, std::size_t aLength, const char* b, std::size_t bLength) {
    if (aLength != bLength)
        return false;
    for (std::size_t i = 0; i < aLength; ++i)
        if (lowered(a[i]) != lowered(b[i]))
            return false;
    return true;
}

// Names the module imports or that every SMI module knows: a descriptor equal to one of them,
// ignoring case, is refused or misread.
const char* const KnownNames[] = {"enterprises", "Integer32", "Counter64",
                                  "iso",         "ccitt",     "zeroDotZero"};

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

// "object 'sys.name' (descriptor 'sysName')"; a generated item has no record.
void appendSubject(Message& message, const DumpModule& module, const ModuleItem& item) {
    appendText(message, kindName(item.kind));
    appendText(message, " ");
    if (item.pathLength > 0) {
        appendQuoted(message, pathOf(module, item), item.pathLength);
        appendText(message, " (descriptor ");
        appendQuoted(message, descriptorOf(module, item), item.descriptorLength);
        appendText(message, ")");
    } else {
        appendQuoted(message, descriptorOf(module, item), item.descriptorLength);
    }
}

SourcePlace placeOf(const ModuleItem& item) {
    return SourcePlace{item.line, item.column};
}

void reportDescriptorFaults(const DumpModule& module, const ModuleItem& item, FindingSink& sink) {
    NameFinding found[MaxNameFindings];
    const int count = checkName(descriptorOf(module, item), item.descriptorLength, 0, found);
    for (int i = 0; i < count; ++i) {
        Message message;
        clearMessage(message);
        appendSubject(message, module, item);
        switch (found[i].fault) {
        case NameFault::TooLong:
            appendText(message, ": the descriptor is ");
            appendNumber(message, item.descriptorLength);
            appendText(message, " characters long, more than the ");
            appendNumber(message, static_cast<std::int64_t>(MaxDescriptorLength));
            appendText(message, " SMIv2 allows; shorten the path or the prefix");
            break;
        case NameFault::ReservedWord:
            appendText(message, ": the descriptor is a keyword of MIB modules; rename it");
            break;
        default:
            appendText(message, ": the descriptor is not one SMIv2 allows (a lower-case letter "
                                "first, then letters and digits); rename it or change the "
                                "prefix");
            break;
        }
        reportFinding(sink, placeOf(item), Severity::Error, "dump-descriptor", message);
    }
    for (const char* known : KnownNames) {
        if (!equalIgnoringCase(descriptorOf(module, item), item.descriptorLength, known,
                               std::strlen(known)))
            continue;
        Message message;
        clearMessage(message);
        appendSubject(message, module, item);
        appendText(message, ": the descriptor is, ignoring case, the name ");
        appendQuoted(message, known, std::strlen(known));
        appendText(message, " that SMI defines: tools refuse it or take one for the other; "
                            "rename it or give a prefix with -p");
        reportFinding(sink, placeOf(item), Severity::Error, "dump-descriptor", message);
    }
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
    reportFinding(sink, placeOf(at), Severity::Error, "dump-collision", message);
    if (isGenerated(other))
        return;
    clearMessage(message);
    appendSubject(message, module, other);
    appendText(message, " is defined here");
    reportNote(sink, placeOf(other), message);
}

// Looks every descriptor up among those before it, in a table of item indices.
bool reportCollisions(const DumpModule& module, FindingSink& sink) {
    std::size_t slotCount = 1024;
    while (slotCount < 2 * module.itemCount)
        slotCount *= 2;
    std::uint32_t* slots = static_cast<std::uint32_t*>(std::malloc(slotCount * sizeof *slots));
    if (slots == nullptr)
        return false;
    std::memset(slots, 0xff, slotCount * sizeof *slots);
    for (std::size_t index = 0; index < module.itemCount; ++index) {
        const ModuleItem& item = module.items[index];
        const char* descriptor = descriptorOf(module, item);
        std::size_t slot = hashIgnoringCase(descriptor, item.descriptorLength) & (slotCount - 1);
        for (; slots[slot] != NoParent; slot = (slot + 1) & (slotCount - 1)) {
            const ModuleItem& before = module.items[slots[slot]];
            if (equalIgnoringCase(descriptorOf(module, before), before.descriptorLength, descriptor,
                                  item.descriptorLength))
                break;
        }
        if (slots[slot] == NoParent)
            slots[slot] = static_cast<std::uint32_t>(index);
        else
            reportCollision(module, module.items[slots[slot]], item, sink);
    }
    std::free(slots);
    return true;
}

void reportModuleName(const DumpModule& module, const char* moduleName, bool namedByOption,
                      FindingSink& sink) {
    const char* problem = moduleNameProblem(moduleName);
    if (problem == nullptr || namedByOption || module.itemCount == 0)
        return;
    Message message;
    clearMessage(message);
    appendText(message, "the module name ");
    appendQuoted(message, moduleName, std::strlen(moduleName));
    appendText(message, ", made from the enterprise and unit names, is not one SMIv2 allows (");
    appendText(message, problem);
    appendText(message, "); give the module a name with -m NAME");
    reportFinding(sink, placeOf(module.items[0]), Severity::Error, "dump-module-name", message);
}

// Children of the build node take arcs 1 up; a chosen conformance arc among them collides.
void reportConformanceArc(const DumpModule& module, std::int32_t arc, FindingSink& sink) {
    for (std::size_t index = BuildItem + 1; index < module.itemCount; ++index) {
        const ModuleItem& item = module.items[index];
        if (item.parent != BuildItem || item.arc != arc || isGenerated(item))
            continue;
        Message message;
        clearMessage(message);
        appendSubject(message, module, item);
        appendText(message, " takes arc ");
        appendNumber(message, arc);
        appendText(message, " under the build node, the arc chosen for the conformance node; "
                            "choose a free one with --conformance-arc (0 is never taken)");
        reportFinding(sink, placeOf(item), Severity::Error, "dump-conformance-arc", message);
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
    reportFinding(sink, placeOf(item), Severity::Error, "dump-arc", message);
}

} // namespace

bool findModuleProblems(const DumpModule& module, const char* moduleName, bool namedByOption,
                        std::int32_t conformanceArc, FindingSink& sink) {
    reportModuleName(module, moduleName, namedByOption, sink);
    for (std::size_t index = 0; index < module.itemCount; ++index) {
        reportDescriptorFaults(module, module.items[index], sink);
        reportWrappedArc(module, module.items[index], sink);
    }
    if (module.objectCount > 0)
        reportConformanceArc(module, conformanceArc, sink);
    return reportCollisions(module, sink);
}
