#include "annotations.h"

bool findAnnotation(const Document&, const PlacedTree&, std::uint32_t, RecordAnnotation&) {
    return false;
}
