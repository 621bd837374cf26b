// Descriptors in SMIv2's form and module names, made from travix's names.
#include "descriptors.h"
#include "../mib/ascii_names.h"

#include <cstring>

namespace {

// Per byte: whether it parts words, whether it is an ASCII letter or digit, and its capital.
struct CharacterClass {
    bool separator;
    bool letterOrDigit;
    char upper;
};

struct CharacterClasses {
    CharacterClass of[256];
};

constexpr CharacterClasses makeClasses() {
    CharacterClasses classes{};
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        classes.of[c].separator = byte == '-' || byte == '.' || byte == '_';
        classes.of[c].letterOrDigit = isLetterOrDigitAscii(byte);
        classes.of[c].upper = isLowerAscii(byte) ? static_cast<char>(c - 'a' + 'A') : byte;
    }
    return classes;
}

constexpr CharacterClasses Classes = makeClasses();

char toUpper(char c) {
    return isLowerAscii(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::size_t makeDescriptor(const char* name, std::size_t length, const char* prefix,
                           std::size_t prefixLength, char (&out)[DescriptorBufferSize]) {
    if (prefixLength > MaxPrefixLength)
        prefixLength = MaxPrefixLength;
    if (length > DescriptorBufferSize - 1 - prefixLength)
        length = DescriptorBufferSize - 1 - prefixLength;
    std::memcpy(out, prefix, prefixLength);
    char* next = out + prefixLength;
    bool wordStart = prefixLength > 0;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const CharacterClass& of = Classes.of[c];
        *next = wordStart ? of.upper : static_cast<char>(c);
        next += of.separator ? 0 : 1;
        wordStart = of.separator;
    }
    *next = '\0';
    return static_cast<std::size_t>(next - out);
}

// The key hashes the bytes the descriptor takes from the name, eight at a time, each with its bit
// 0x20 set: that lowers ASCII letters, and makes a few other bytes meet (a digit and a control
// character, '@' and '`'), which only shares a key; the caller tells such names apart by
// comparing their descriptors. The prefix, the same for every descriptor of a module, is left out.
DescriptorShape descriptorShape(const char* name, std::size_t length, std::size_t prefixLength) {
    if (prefixLength > MaxPrefixLength)
        prefixLength = MaxPrefixLength;
    if (length > DescriptorBufferSize - 1 - prefixLength)
        length = DescriptorBufferSize - 1 - prefixLength;
    constexpr std::uint64_t Multiplier = 0x9e3779b97f4a7c15ull;
    std::uint64_t hash = Multiplier;
    std::uint64_t word = 0;
    unsigned shift = 0;
    std::size_t kept = 0;
    bool lettersAndDigits = true;
    char first = '\0';
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const CharacterClass& of = Classes.of[c];
        if (of.separator)
            continue;
        // The first byte kept takes its capital after a prefix or a separator, as
        // makeDescriptor gives it.
        if (kept == 0)
            first = prefixLength > 0 || i > 0 ? of.upper : static_cast<char>(c);
        ++kept;
        lettersAndDigits = lettersAndDigits && of.letterOrDigit;
        word |= std::uint64_t{c | 0x20u} << shift;
        shift += 8;
        if (shift == 64) {
            hash = (hash ^ word) * Multiplier;
            hash ^= hash >> 29;
            word = 0;
            shift = 0;
        }
    }
    hash = (hash ^ word ^ kept) * Multiplier;
    return DescriptorShape{prefixLength + kept, lettersAndDigits, first, hash};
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
    if (length == 0 || !isUpperAscii(name[0]))
        return "it must start with an upper-case letter";
    for (std::size_t i = 0; i < length; ++i) {
        const char c = name[i];
        if (!isUpperAscii(c) && !isLowerAscii(c) && !isDigitAscii(c) && c != '-')
            return "it may hold only letters, digits and hyphens";
        if (c == '-' && (i + 1 == length || name[i + 1] == '-'))
            return "a hyphen may not end it or follow another";
    }
    if (length > MaxModuleNameLength)
        return "it is longer than the 64 characters SMIv2 allows";
    return nullptr;
}
