// One lookup a node or object, in a table made once from the rows.
#include "standard_descriptors.h"

#include <algorithm>
#include <unordered_map>

namespace {

const std::unordered_map<std::string_view, const char*>& standardDescriptors() {
    // The table is built once, on the first call, from the .def rows through the macro. Its keys
    // are views over the rows' own literals, so a lookup copies nothing. A repeated name keeps its
    // first row.
    static const std::unordered_map<std::string_view, const char*> table = {
#define STANDARD_DESCRIPTOR(name, module) {name, module},
#include "standard_descriptors.def"
#undef STANDARD_DESCRIPTOR
    };
    return table;
}

// Every kind other than Object and Header is called a node.
const char* kindWord(PlacedKind kind) {
    return kind == PlacedKind::Object   ? "object"
           : kind == PlacedKind::Header ? "header node"
                                        : "node";
}

} // namespace

const char* standardDescriptorOwner(std::string_view descriptor) {
    // The lookup is case-sensitive: "IfIndex" does not find "ifIndex".
    const auto& table = standardDescriptors();
    const auto found = table.find(descriptor);
    return found == table.end() ? nullptr : found->second;
}

std::size_t longestStandardDescriptorLength() {
    // The length is worked out on the first call and kept for every later call.
    static const std::size_t longest = [] {
        std::size_t most = 0;
        for (const auto& row : standardDescriptors())
            most = std::max(most, row.first.size());
        return most;
    }();
    return longest;
}

bool definesStandardDescriptor(const PlacedEntry& item, const char* descriptor,
                               std::size_t length) {
    // Items of any other kind are never reported.
    if (item.kind != PlacedKind::Object && item.kind != PlacedKind::Node &&
        item.kind != PlacedKind::Header)
        return false;
    // Most descriptors are longer than any standard one: they are not hashed.
    return length <= longestStandardDescriptorLength() &&
           standardDescriptorOwner(std::string_view(descriptor, length));
}

void reportStandardDescriptor(const DumpModule& module, const PlacedEntry& item,
                              FindingSink& sink) {
    char descriptor[DescriptorBufferSize];
    // The descriptor is rebuilt with the module's prefix. The owner is looked up again from it and
    // handed to the finding.
    const std::size_t length = descriptorOf(module, item, descriptor);
    report(sink, MessageId::RepeatsStandardDescriptor, entryPlace(item),
           messageText(MessageId::DescriptorSubject,
                       {kindWord(item.kind), escapedText(item.name, item.nameLength),
                        escapedText(descriptor, length)}),
           standardDescriptorOwner(std::string_view(descriptor, length)));
}
