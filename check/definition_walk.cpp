/*
 * Fits the checker's file walk to DefinitionWalk's signature, ignoring context and dropping
 * console text.
 */
#include "definition_walk.h"

CheckResult walkDefinitionFile(void*, std::FILE* file, FindingSink& sink, PlacedTree* tree) {
    return checkDefinitionFile(file, sink, nullptr, tree);
}
