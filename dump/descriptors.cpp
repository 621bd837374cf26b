// Descriptors in SMIv2's form and module names, made from travix's names.
#include "descriptors.h"
#include "../check/byte_words.h"
#include "../mib/ascii_names.h"

#include <cstdint>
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

// How many bytes come before the first '-', '.' or '_'; 8 for none.
std::size_t bytesBeforeSeparator(std::uint64_t word) {
    return firstMarked(bytesEqualTo(word, '-') | bytesEqualTo(word, '.') | bytesEqualTo(word, '_'));
}

std::uint64_t capitalizeFirstByte(std::uint64_t word) {
    return isLowerAscii(static_cast<char>(word & 0xff)) ? word - ('a' - 'A') : word;
}

// Whether every byte of `word` within `mask` is an ASCII letter or digit.
bool allLettersOrDigits(std::uint64_t word, std::uint64_t mask) {
    const std::uint64_t folded = word | eachByte(0x20);
    const std::uint64_t digits = bytesAtLeast(word, '0') & ~bytesAtLeast(word, '9' + 1);
    const std::uint64_t letters = bytesAtLeast(folded, 'a') & ~bytesAtLeast(folded, 'z' + 1);
    const std::uint64_t fit = (digits | letters) & ~word;
    return (fit & mask & HighBits) == (mask & HighBits);
}

constexpr std::uint64_t Multiplier = 0x9e3779b97f4a7c15u;

// The folded key's state: the kept bytes are gathered eight to a word, each full word mixed in.
struct KeyedBytes {
    std::uint64_t hash;
    std::uint64_t word;
    unsigned bits; // in `word`, under 64
};

// Adds the `count` low bytes of `bytes` (the rest 0), 1 to 8 of them.
void keepBytes(KeyedBytes& keyed, std::uint64_t bytes, std::size_t count) {
    keyed.word |= bytes << keyed.bits;
    const unsigned bits = keyed.bits + 8 * static_cast<unsigned>(count);
    if (bits < 64) {
        keyed.bits = bits;
        return;
    }
    keyed.hash = (keyed.hash ^ keyed.word) * Multiplier;
    keyed.hash ^= keyed.hash >> 29;
    keyed.word = keyed.bits == 0 ? 0 : bytes >> (64 - keyed.bits);
    keyed.bits = bits - 64;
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
    std::size_t i = 0;
    // Eight bytes a step: the run before the first separator is stored whole, its first byte
    // capitalised where a word starts; the bytes stored past the run are written over by what
    // follows, or left past the terminator.
    char* const lastWholeStore = out + DescriptorBufferSize - 8;
    while (length - i >= 8 && next <= lastWholeStore) {
        std::uint64_t word = loadWord(name + i);
        const std::size_t run = bytesBeforeSeparator(word);
        if (wordStart)
            word = capitalizeFirstByte(word);
        storeWord(next, word);
        next += run;
        i += run;
        wordStart = run < 8;
        i += wordStart ? 1 : 0; // the separator
    }
    for (; i < length; ++i) {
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
    KeyedBytes keyed{Multiplier, 0, 0};
    std::size_t kept = 0;
    bool lettersAndDigits = true;
    char first = '\0';
    std::size_t i = 0;
    // Eight bytes a step, as makeDescriptor takes them: the run before the first separator.
    while (length - i >= 8) {
        const std::uint64_t word = loadWord(name + i);
        const std::size_t run = bytesBeforeSeparator(word);
        if (run > 0) {
            const std::uint64_t runBytes = lowBytes(run);
            const std::uint64_t bytes = word & runBytes;
            // The first byte kept takes its capital after a prefix or a separator.
            if (kept == 0)
                first = prefixLength > 0 || i > 0 ? toUpper(static_cast<char>(bytes & 0xff))
                                                  : static_cast<char>(bytes & 0xff);
            lettersAndDigits = lettersAndDigits && allLettersOrDigits(bytes, runBytes);
            keepBytes(keyed, bytes | (eachByte(0x20) & runBytes), run);
            kept += run;
        }
        i += run < 8 ? run + 1 : 8;
    }
    for (; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const CharacterClass& of = Classes.of[c];
        if (of.separator)
            continue;
        if (kept == 0)
            first = prefixLength > 0 || i > 0 ? of.upper : static_cast<char>(c);
        ++kept;
        lettersAndDigits = lettersAndDigits && of.letterOrDigit;
        keepBytes(keyed, c | 0x20u, 1);
    }
    const std::uint64_t hash = (keyed.hash ^ keyed.word ^ kept) * Multiplier;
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
