// One lookup a node or object, in a table made once from the rows.
#include "standard_descriptors.h"

#include <unordered_map>

namespace {

const std::unordered_map<std::string_view, const char*>& standardDescriptors() {
    static const std::unordered_map<std::string_view, const char*> table = {
#define STANDARD_DESCRIPTOR(name, module) {name, module},
#include "standard_descriptors.def"
#undef STANDARD_DESCRIPTOR
    };
    return table;
}

const char* kindWord(PlacedKind kind) {
    return kind == PlacedKind::Object   ? "object"
           : kind == PlacedKind::Header ? "header node"
                                        : "node";
}

} // namespace

const char* standardDescriptorOwner(std::string_view descriptor) {
    const auto& table = standardDescriptors();
    const auto found = table.find(descriptor);
    return found == table.end() ? nullptr : found->second;
}

void reportStandardDescriptors(const DumpModule& module, FindingSink& sink) {
    if (module.prefixLength > 0)
        return;
    for (const PlacedEntry& item : module.tree.entries) {
        if (item.kind != PlacedKind::Object && item.kind != PlacedKind::Node &&
            item.kind != PlacedKind::Header)
            continue;
        char descriptor[DescriptorBufferSize];
        const std::size_t length = descriptorOf(module, item, descriptor);
        const char* owner = standardDescriptorOwner(std::string_view(descriptor, length));
        if (owner == nullptr)
            continue;
        report(sink, MessageId::RepeatsStandardDescriptor, entryPlace(item),
               messageText(MessageId::DescriptorSubject,
                           {kindWord(item.kind), escapedText(item.name, item.nameLength),
                            escapedText(descriptor, length)}),
               owner);
    }
}
