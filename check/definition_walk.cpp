#include "definition_walk.h"

CheckResult walkDefinitionFile(void*, std::FILE* file, FindingSink& sink, PlacedTree* tree) {
    if (tree == nullptr)
        return checkDefinitionFile(file, sink, nullptr);
    const WalkObserver collector = placedTreeCollector(*tree);
    return checkDefinitionFile(file, sink, nullptr, &collector);
}
