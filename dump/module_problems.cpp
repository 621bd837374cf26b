// Each descriptor is held to SMIv2's rules, then looked up, ignoring case, among those before it:
// libsmi warns of descriptors that differ only in case, and managers that look names up without
// their module take either.
#include "module_problems.h"

#include "../check/name_rules.h"
#include "../mib/ascii_names.h"
#include "descriptors.h"
#include "standard_descriptors.h"
#include "tool_names.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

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
std::string subjectOf(const DumpModule& module, const PlacedEntry& item) {
    char descriptor[DescriptorBufferSize];
    const std::size_t length = descriptorOf(module, item, descriptor);
    if (isGenerated(item))
        return messageText(MessageId::GeneratedSubject,
                           {kindName(item.kind), escapedText(descriptor, length)});
    return messageText(MessageId::DescriptorSubject,
                       {kindName(item.kind), escapedText(item.name, item.nameLength),
                        escapedText(descriptor, length)});
}

SourcePlace placeOf(const PlacedEntry& item) {
    return SourcePlace{item.line, item.column};
}

bool isDescriptorText(const char* descriptor, std::size_t length) {
    return length > 0 && isLowerAscii(descriptor[0]) &&
           std::all_of(descriptor + 1, descriptor + length, isLetterOrDigitAscii);
}

// The conformance statements' descriptors are made from the build name: their faults are told
// at the build record, as the build name's.
SourcePlace blamedPlace(const DumpModule& module, const PlacedEntry& item) {
    return placeOf(isGenerated(item) ? itemAt(module, BuildItem) : item);
}

// The fix, as the descriptor messages count it: a prefix, another prefix, another build name.
std::uint64_t fixOf(const DumpModule& module, const PlacedEntry& item) {
    if (isGenerated(item))
        return 2;
    return module.prefixLength == 0 ? 0 : 1;
}

// A record's descriptor too long; the generated ones are reportConformanceTooLong's.
void reportTooLong(const DumpModule& module, const PlacedEntry& item, std::size_t length,
                   FindingSink& sink) {
    report(sink, MessageId::DescriptorTooLong, placeOf(item), subjectOf(module, item),
           static_cast<std::uint64_t>(length), static_cast<std::uint64_t>(MaxDescriptorLength),
           module.prefixLength > 0);
}

// The conformance statements' descriptors are the build's with a word added: one error at the
// build record, for the longest of them, says how short the build's descriptor must be. A build
// descriptor too long itself has its own error, which covers them.
void reportConformanceTooLong(const DumpModule& module, FindingSink& sink) {
    const PlacedEntry& build = itemAt(module, BuildItem);
    char buildDescriptor[DescriptorBufferSize];
    const std::size_t buildLength = descriptorOf(module, build, buildDescriptor);
    char longest[DescriptorBufferSize];
    std::size_t longestLength = 0;
    for (std::size_t index = module.tree.entries.size(); index > BuildItem + 1; --index) {
        const PlacedEntry& item = itemAt(module, index - 1);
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
    report(sink, MessageId::ConformanceTooLong, placeOf(build), subjectOf(module, build),
           escapedText(longest, longestLength), static_cast<std::uint64_t>(longestLength),
           static_cast<std::uint64_t>(MaxDescriptorLength), module.prefixLength > 0,
           static_cast<std::uint64_t>(MaxDescriptorLength - (longestLength - buildLength)));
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
    const bool jsonOnly = (exact ? row->exact : row->otherCase) == ToolVerdict::JsonFails;
    const SourcePlace place = blamedPlace(module, item);
    if (exact)
        report(sink, jsonOnly ? MessageId::DescriptorOfToolsJsonOnly : MessageId::DescriptorOfTools,
               place, subjectOf(module, item), row->proof, fixOf(module, item));
    else
        report(sink,
               jsonOnly ? MessageId::DescriptorCaseOfSmiNameJsonOnly
                        : MessageId::DescriptorCaseOfSmiName,
               place, subjectOf(module, item), escapedText(row->name, std::strlen(row->name)),
               fixOf(module, item));
}

// The descriptor as SMIv2 and the tools take it: at most 64 characters, a lower-case letter and
// then letters and digits, not a keyword, not a name a tool holds for itself.
void reportDescriptorFaults(const DumpModule& module, const PlacedEntry& item,
                            const char* descriptor, std::size_t length, FindingSink& sink) {
    if (length > MaxDescriptorLength) {
        if (!isGenerated(item))
            reportTooLong(module, item, length, sink);
        return;
    }
    MessageId fault = MessageId::DescriptorEmpty;
    if (length > 0 && !isDescriptorText(descriptor, length))
        fault = MessageId::DescriptorNotAWord;
    else if (length > 0 && isReservedWord(descriptor, length))
        fault = MessageId::DescriptorIsKeyword;
    else if (length > 0) {
        reportToolName(module, item, descriptor, length, sink);
        return;
    }
    report(sink, fault, blamedPlace(module, item), subjectOf(module, item), fixOf(module, item));
}

void reportCollision(const DumpModule& module, const PlacedEntry& first, const PlacedEntry& again,
                     FindingSink& sink) {
    // The generated items come last; the record that takes their name is the one to change.
    const PlacedEntry& at = isGenerated(again) ? first : again;
    const PlacedEntry& other = isGenerated(again) ? again : first;
    Finding finding = makeFinding(sink, MessageId::DescriptorsCollide, placeOf(at),
                                  {subjectOf(module, at), subjectOf(module, other),
                                   static_cast<std::uint64_t>(other.line), isGenerated(other)});
    if (!isGenerated(other))
        addNote(finding, MessageId::DescriptorDefinedHere, placeOf(other),
                {subjectOf(module, other)});
    report(sink, std::move(finding));
}

// Whether reportDescriptorFaults has anything to say of the descriptor.
bool hasDescriptorFault(const PlacedEntry& item, const char* descriptor, std::size_t length) {
    if (length > MaxDescriptorLength)
        return !isGenerated(item);
    if (length == 0 || !isDescriptorText(descriptor, length) || isReservedWord(descriptor, length))
        return true;
    bool exact = false;
    return findToolName(descriptor, length, exact) != nullptr;
}

// What one pass over the descriptors finds: the items whose descriptor breaks a rule, and those
// whose descriptor, ignoring case, is that of an item before them, each with the first such item;
// both in the items' order. A module may hold millions of items: each descriptor is made once
// here, and again only for the few that are reported.
struct DescriptorScan {
    std::vector<std::uint32_t> faulty;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> collisions;
    std::vector<std::uint32_t> standard; // descriptors a standard module defines too
};

// Sorts the scan's keys by their folded key, the top 32 bits, keeping the items' order among equal
// ones: three passes of counting by 11, 11 and 10 bits, each reading the keys in order, which at
// a million items takes a quarter of the time std::sort does.
void sortByFoldedKey(std::vector<std::uint64_t>& keys) {
    std::vector<std::uint64_t> sorted(keys.size());
    for (const int shift : {32, 43, 54}) {
        std::vector<std::size_t> starts(std::size_t{1} << 11, 0);
        const auto digitOf = [shift](std::uint64_t key) {
            return static_cast<std::size_t>(key >> shift) & 0x7ff;
        };
        for (const std::uint64_t key : keys)
            ++starts[digitOf(key)];
        std::size_t start = 0;
        for (std::size_t& digitStart : starts)
            start += std::exchange(digitStart, start);
        for (const std::uint64_t key : keys)
            sorted[starts[digitOf(key)]++] = key;
        keys.swap(sorted);
    }
}

// Collisions are found by sorting the descriptors' folded keys with the items' indices, which
// the module's names make again where two keys meet: no table of descriptors is kept, and the
// sort reads memory in order. Each is one 64-bit key, the folded key's 32 bits above the index,
// which keeps the sort's memory small and its comparisons single; the rare pair of different
// descriptors that shares a key is told apart by comparing the two.
DescriptorScan scanDescriptors(const DumpModule& module) {
    DescriptorScan scan;
    const std::size_t count = module.tree.entries.size();
    std::vector<std::uint64_t> keys(count);
    // A descriptor of letters and digits that starts with a small letter, and is longer than any
    // word a list holds, breaks no rule and is no standard one's: most are, and are not made.
    const std::size_t longestListed =
        std::max({longestReservedDescriptorLength(), longestToolDescriptorLength(),
                  longestStandardDescriptorLength()});
    const bool prefixIsText =
        module.prefixLength == 0 || isDescriptorText(module.prefix, module.prefixLength);
    for (std::size_t index = 0; index < count; ++index) {
        const PlacedEntry& item = itemAt(module, index);
        const DescriptorShape shape =
            descriptorShape(item.name, item.nameLength, module.prefixLength);
        const char first = module.prefixLength > 0 ? module.prefix[0] : shape.first;
        const bool plain = prefixIsText && shape.lettersAndDigits && isLowerAscii(first) &&
                           shape.length > longestListed && shape.length <= MaxDescriptorLength;
        if (!plain) {
            char descriptor[DescriptorBufferSize];
            const std::size_t length = descriptorOf(module, item, descriptor);
            if (hasDescriptorFault(item, descriptor, length))
                scan.faulty.push_back(static_cast<std::uint32_t>(index));
            if (module.prefixLength == 0 && definesStandardDescriptor(item, descriptor, length))
                scan.standard.push_back(static_cast<std::uint32_t>(index));
        }
        keys[index] = (shape.foldedKey & 0xffffffff00000000u) | index;
    }
    sortByFoldedKey(keys);
    const auto hashOf = [&](std::size_t at) { return keys[at] >> 32; };
    const auto itemOf = [&](std::size_t at) { return static_cast<std::uint32_t>(keys[at]); };
    for (std::size_t from = 0; from < count;) {
        std::size_t to = from + 1;
        while (to < count && hashOf(to) == hashOf(from))
            ++to;
        // Within one hash, in the items' order: each is compared with the first ones before it.
        for (std::size_t at = from + 1; at < to; ++at) {
            char descriptor[DescriptorBufferSize];
            const std::size_t length = descriptorOf(module, itemAt(module, itemOf(at)), descriptor);
            for (std::size_t before = from; before < at; ++before) {
                char other[DescriptorBufferSize];
                const std::size_t otherLength =
                    descriptorOf(module, itemAt(module, itemOf(before)), other);
                if (equalIgnoringAsciiCase(other, otherLength, descriptor, length)) {
                    scan.collisions.emplace_back(itemOf(at), itemOf(before));
                    break;
                }
            }
        }
        from = to;
    }
    std::sort(scan.collisions.begin(), scan.collisions.end());
    return scan;
}

// Holds every descriptor to the rules and reports those that another before it takes.
bool reportDescriptors(const DumpModule& module, FindingSink& sink) {
    const DescriptorScan scan = scanDescriptors(module);
    auto fault = scan.faulty.begin();
    auto collision = scan.collisions.begin();
    for (std::size_t index = 0; index < module.tree.entries.size(); ++index) {
        const PlacedEntry& item = itemAt(module, index);
        if (fault != scan.faulty.end() && *fault == index) {
            char descriptor[DescriptorBufferSize];
            const std::size_t length = descriptorOf(module, item, descriptor);
            reportDescriptorFaults(module, item, descriptor, length, sink);
            ++fault;
        }
        if (index == BuildItem)
            reportConformanceTooLong(module, sink);
        if (collision != scan.collisions.end() && collision->first == index) {
            reportCollision(module, itemAt(module, collision->second), item, sink);
            ++collision;
        }
    }
    // Warnings, after the errors that refuse the module.
    for (const std::uint32_t index : scan.standard)
        reportStandardDescriptor(module, itemAt(module, index), sink);
    return true;
}

void reportModuleName(const DumpModule& module, const char* moduleName, bool namedByOption,
                      FindingSink& sink) {
    const char* problem = moduleNameProblem(moduleName);
    const char* owner = standardModuleOwner(moduleName);
    if ((problem == nullptr && owner == nullptr) || namedByOption ||
        module.tree.entries.size() == 0)
        return;
    const std::string name = escapedText(moduleName, std::strlen(moduleName));
    if (problem != nullptr)
        report(sink, MessageId::ModuleNameNotAllowed, placeOf(itemAt(module, 0)), name, problem);
    else
        report(sink, MessageId::ModuleNameIsStandard, placeOf(itemAt(module, 0)), name, owner);
}

// Children of the build node take arcs 1 up; a chosen conformance arc among them collides.
void reportConformanceArc(const DumpModule& module, std::int32_t arc, FindingSink& sink) {
    for (std::size_t index = BuildItem + 1; index < module.tree.entries.size(); ++index) {
        const PlacedEntry& item = itemAt(module, index);
        if (item.parent != BuildItem || item.arc != arc || isGenerated(item))
            continue;
        report(sink, MessageId::ConformanceArcTaken, placeOf(item), subjectOf(module, item), arc);
        return;
    }
}

// A node's children are numbered on from 1; past 2147483647 the numbers wrap negative.
void reportWrappedArc(const DumpModule& module, const PlacedEntry& item, FindingSink& sink) {
    if (item.arc >= 0 || item.kind == PlacedKind::Header)
        return;
    report(sink, MessageId::ArcWraps, placeOf(item), subjectOf(module, item));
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

void findNumberProblems(const DumpModule& module, FindingSink& sink) {
    // Each number with the first object that has it; the later ones are told in file order.
    std::vector<std::pair<std::int32_t, std::uint32_t>> numbers;
    for (std::size_t index = 0; index < module.tree.entries.size(); ++index)
        if (itemAt(module, index).kind == PlacedKind::Object)
            numbers.emplace_back(itemAt(module, index).number, static_cast<std::uint32_t>(index));
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> repeats;
    std::size_t first = 0;
    for (std::size_t at = 1; at < numbers.size(); ++at) {
        if (numbers[first].first != numbers[at].first)
            first = at;
        else
            repeats.emplace_back(numbers[at].second, numbers[first].second);
    }
    std::sort(repeats.begin(), repeats.end());
    for (const auto& [again, first] : repeats) {
        const PlacedEntry& item = itemAt(module, again);
        const PlacedEntry& before = itemAt(module, first);
        Finding finding = makeFinding(sink, MessageId::NumberTaken, placeOf(item),
                                      {subjectOf(module, item), subjectOf(module, before),
                                       item.number, static_cast<std::uint64_t>(before.line)});
        addNote(finding, MessageId::NumberTakenHere, placeOf(before),
                {subjectOf(module, before), before.number});
        report(sink, std::move(finding));
    }
}
