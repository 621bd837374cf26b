// Growing the module's items and text.
#include "module_model.h"

#include "descriptors.h"

#include <cstdlib>
#include <cstring>

namespace {

// Grows `block` to hold at least `needed` elements of `size` bytes; false when memory ran out.
bool reserve(void*& block, std::size_t& capacity, std::size_t needed, std::size_t size) {
    if (needed <= capacity)
        return true;
    std::size_t grown = capacity < 1024 ? 1024 : capacity;
    while (grown < needed)
        grown *= 2;
    void* moved = std::realloc(block, grown * size);
    if (moved == nullptr)
        return false;
    block = moved;
    capacity = grown;
    return true;
}

// Copies `length` bytes and a NUL into the text; returns where they start.
bool addText(DumpModule& module, const char* bytes, std::size_t length, std::size_t& at) {
    void* text = module.text;
    if (!reserve(text, module.textCapacity, module.textUsed + length + 1, 1))
        return false;
    module.text = static_cast<char*>(text);
    at = module.textUsed;
    std::memcpy(module.text + at, bytes, length);
    module.text[at + length] = '\0';
    module.textUsed += length + 1;
    return true;
}

} // namespace

void startModule(DumpModule& module, const char* prefix) {
    std::memset(&module, 0, sizeof module);
    module.prefix = prefix;
    module.prefixLength = std::strlen(prefix);
}

void freeModule(DumpModule& module) {
    std::free(module.items);
    std::free(module.text);
    module.items = nullptr;
    module.text = nullptr;
}

std::uint32_t addItem(DumpModule& module, ItemKind kind, std::uint32_t parent, std::int32_t arc,
                      const char* name, std::size_t nameLength, const char* path,
                      std::size_t pathLength, SourcePlace place, char typeLetter) {
    // Indices are 32-bit: a file cannot place 4 billion items in practice, but is kept from it.
    if (module.outOfMemory || module.itemCount >= NoParent) {
        module.outOfMemory = true;
        return NoParent;
    }
    void* items = module.items;
    if (!reserve(items, module.itemCapacity, module.itemCount + 1, sizeof(ModuleItem))) {
        module.outOfMemory = true;
        return NoParent;
    }
    module.items = static_cast<ModuleItem*>(items);
    char descriptor[DescriptorBufferSize];
    const std::size_t descriptorLength =
        makeDescriptor(name, nameLength, module.prefix, module.prefixLength, descriptor);
    ModuleItem item{};
    if (!addText(module, descriptor, descriptorLength, item.descriptorAt) ||
        !addText(module, path, pathLength, item.pathAt)) {
        module.outOfMemory = true;
        return NoParent;
    }
    item.parent = parent;
    item.arc = arc;
    item.descriptorLength = static_cast<std::uint32_t>(descriptorLength);
    item.pathLength = static_cast<std::uint32_t>(pathLength);
    item.line = place.line;
    item.column = place.column;
    item.kind = kind;
    item.typeLetter = typeLetter;
    module.items[module.itemCount] = item;
    if (kind == ItemKind::Object)
        ++module.objectCount;
    return static_cast<std::uint32_t>(module.itemCount++);
}
