// Growing the module's items and names block by block.
#include "module_model.h"

#include <cstdlib>
#include <cstring>

namespace {

// Adds one block of `size` bytes to the list `blocks`; null when memory ran out.
void* addBlock(void**& blocks, std::size_t& count, std::size_t& capacity, std::size_t size) {
    // The pointer list grows by doubling from 16 slots (0, 16, 32, 64…); a failed realloc leaves
    // blocks and capacity as they were, so the caller's list is still whole.
    if (count == capacity) {
        const std::size_t grown = capacity < 16 ? 16 : 2 * capacity;
        void** moved = static_cast<void**>(std::realloc(blocks, grown * sizeof *blocks));
        if (moved == nullptr)
            return nullptr;
        blocks = moved;
        capacity = grown;
    }
    // When this allocation fails, count is unchanged, so freeBlocks never meets an empty slot.
    void* block = std::malloc(size);
    if (block != nullptr)
        blocks[count++] = block;
    return block;
}

// A copy of `length` bytes in the text blocks; null when memory ran out.
const char* keepText(DumpModule& module, const char* bytes, std::size_t length) {
    // The first call starts a block, as does any name that does not fit in what is left of the
    // current one; that rest is left unused, and addItem has already refused names longer than a
    // block.
    if (module.textBlockCount == 0 || module.textUsed + length > TextBlockSize) {
        void** blocks = reinterpret_cast<void**>(module.textBlocks);
        if (addBlock(blocks, module.textBlockCount, module.textBlockCapacity, TextBlockSize) ==
            nullptr)
            return nullptr;
        module.textBlocks = reinterpret_cast<char**>(blocks);
        module.textUsed = 0;
    }
    // Copies get no terminating NUL, since each item keeps its name's length beside it.
    char* copy = module.textBlocks[module.textBlockCount - 1] + module.textUsed;
    std::memcpy(copy, bytes, length);
    module.textUsed += length;
    return copy;
}

void freeBlocks(void** blocks, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        std::free(blocks[i]);
    std::free(blocks);
}

} // namespace

// Zeroing sets every count, flag and block list to empty; the prefix is kept as a pointer, so its
// text must outlive the module.
void startModule(DumpModule& module, const char* prefix) {
    std::memset(&module, 0, sizeof module);
    module.prefix = prefix;
    module.prefixLength = std::strlen(prefix);
}

// Clearing the pointers and block counts means a second call frees nothing twice.
void freeModule(DumpModule& module) {
    freeBlocks(reinterpret_cast<void**>(module.itemBlocks), module.itemBlockCount);
    freeBlocks(reinterpret_cast<void**>(module.textBlocks), module.textBlockCount);
    module.itemBlocks = nullptr;
    module.textBlocks = nullptr;
    module.itemBlockCount = module.textBlockCount = 0;
}

std::uint32_t addItem(DumpModule& module, ItemKind kind, std::uint32_t parent, std::int32_t arc,
                      const char* name, std::size_t nameLength, SourcePlace place,
                      char typeLetter) {
    // Indices are 32-bit: no file places 4 billion items in practice, but none may overflow one.
    if (module.outOfMemory || module.itemCount >= NoParent || nameLength > TextBlockSize) {
        module.outOfMemory = true;
        return NoParent;
    }
    // A new item block is needed exactly when the items fill every block: at 0 items with no
    // blocks, or at ItemBlockSize items with one.
    if (module.itemCount == module.itemBlockCount * ItemBlockSize) {
        void** blocks = reinterpret_cast<void**>(module.itemBlocks);
        if (addBlock(blocks, module.itemBlockCount, module.itemBlockCapacity,
                     ItemBlockSize * sizeof(ModuleItem)) == nullptr) {
            module.outOfMemory = true;
            return NoParent;
        }
        module.itemBlocks = reinterpret_cast<ModuleItem**>(blocks);
    }
    // The name is copied before itemCount grows, so a failure here leaves no half-filled item
    // behind.
    const char* kept = keepText(module, name, nameLength);
    if (kept == nullptr) {
        module.outOfMemory = true;
        return NoParent;
    }
    const std::size_t index = module.itemCount++;
    // The high bits of the index pick the block and the low bits the slot; were ItemBlockBits 10,
    // index 1500 would be block 1, slot 476.
    ModuleItem& item = module.itemBlocks[index >> ItemBlockBits][index & (ItemBlockSize - 1)];
    item.name = kept;
    item.line = place.line;
    item.parent = parent;
    item.arc = arc;
    item.nameLength = static_cast<std::uint16_t>(nameLength);
    // The column is clamped to MaxItemColumn rather than cut to 16 bits, so a very long line
    // cannot wrap to a small column.
    item.column =
        static_cast<std::uint16_t>(place.column < MaxItemColumn ? place.column : MaxItemColumn);
    item.kind = kind;
    item.typeLetter = typeLetter;
    if (kind == ItemKind::Object)
        ++module.objectCount;
    return static_cast<std::uint32_t>(index);
}
