// Descriptors in SMIv2's form and module names, made from travix's names.
#include "descriptors.h"

#include <cstring>

namespace {

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}

bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char toUpper(char c) {
    return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::size_t makeDescriptor(const char* name, std::size_t length, const char* prefix,
                           std::size_t prefixLength, char (&out)[DescriptorBufferSize]) {
    if (prefixLength > MaxPrefixLength)
        prefixLength = MaxPrefixLength;
    std::memcpy(out, prefix, prefixLength);
    std::size_t used = prefixLength;
    bool wordStart = prefixLength > 0;
    for (std::size_t i = 0; i < length && used + 1 < DescriptorBufferSize; ++i) {
        if (name[i] == '-') {
            wordStart = true;
            continue;
        }
        out[used++] = wordStart ? toUpper(name[i]) : name[i];
        wordStart = false;
    }
    out[used] = '\0';
    return used;
}

std::size_t makeModuleName(const HeaderValues& header, char (&out)[ModuleNameBufferSize]) {
    std::size_t used = 0;
    const char* const words[] = {header.enterpriseName, header.unitName, "MIB"};
    for (const char* word : words) {
        if (used > 0)
            out[used++] = '-';
        for (const char* c = word; *c != '\0' && used + 1 < ModuleNameBufferSize; ++c)
            out[used++] = *c == '_' ? '-' : toUpper(*c);
    }
    out[used] = '\0';
    return used;
}

const char* moduleNameProblem(const char* name) {
    const std::size_t length = std::strlen(name);
    if (length == 0 || !isUpper(name[0]))
        return "it must start with an upper-case letter";
    for (std::size_t i = 0; i < length; ++i) {
        const char c = name[i];
        if (!isUpper(c) && !isLower(c) && !isDigit(c) && c != '-')
            return "it may hold only letters, digits and hyphens";
        if (c == '-' && (i + 1 == length || name[i + 1] == '-'))
            return "a hyphen may not end it or follow another";
    }
    if (length > MaxModuleNameLength)
        return "it is longer than the 64 characters SMIv2 allows";
    return nullptr;
}
