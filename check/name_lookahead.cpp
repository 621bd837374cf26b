// Guessing a record's names from its raw text: travix's name of a path's prefix is that prefix
// with its dots and underscores as hyphens. Read a word at a time: every line is looked at.
#include "name_lookahead.h"
#include "byte_words.h"

#include <cstring>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// What ends a path, for a guess: white space, the ends of a line's text, and every other control
// byte, which a path seldom holds. Exact for the first byte marked, which is all that is read: a
// borrow reaches only the bytes after it.
std::uint64_t pathEnds(std::uint64_t word) {
    return (word - eachByte(' ' + 1)) & ~word & HighBits;
}

bool endsPath(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// The path at `path`, at most `most` bytes, into `name` as travix names it; returns its length.
std::size_t takePath(const char* path, std::size_t most, char (&name)[MaxGuessedPath + 8]) {
    std::size_t length = 0;
    while (most - length >= 8) {
        const std::uint64_t word = loadWord(path + length);
        const std::uint64_t hyphens = (bytesEqualTo(word, '.') | bytesEqualTo(word, '_')) >> 7;
        const std::uint64_t asHyphens = hyphens * 0xff;
        storeWord(name + length, (word & ~asHyphens) | (eachByte('-') & asHyphens));
        const std::size_t run = firstMarked(pathEnds(word));
        length += run;
        if (run < 8)
            return length;
    }
    for (; length < most && !endsPath(path[length]); ++length)
        name[length] = travixCharacter(path[length]);
    return length;
}

std::size_t sharedLength(const char* a, const char* b, std::size_t most) {
    std::size_t shared = 0;
    for (; most - shared >= 8; shared += 8) {
        const std::uint64_t differ = loadWord(a + shared) ^ loadWord(b + shared);
        if (differ != 0)
            return shared + firstMarked(differ);
    }
    while (shared < most && a[shared] == b[shared])
        ++shared;
    return shared;
}

} // namespace

int guessNextNames(NameLookahead& lookahead, const char* next, std::size_t available,
                   std::uint64_t (&hashes)[MaxGuessedNames]) {
    const char* const end = next + available;
    while (next < end && isBlank(*next))
        ++next;
    const std::size_t room = static_cast<std::size_t>(end - next);
    char name[MaxGuessedPath + 8];
    const std::size_t length = takePath(next, room < MaxGuessedPath ? room : MaxGuessedPath, name);
    const std::size_t shared =
        sharedLength(next, lookahead.path, length < lookahead.length ? length : lookahead.length);
    std::memcpy(lookahead.path, next, length);
    lookahead.length = length;
    if (length == 0 || next[0] == '.')
        return 0;
    // A component both paths hold, with the dot after it, names a node of the path before, open:
    // no lookup is made for it. From the first difference on, each prefix names a new node.
    int count = 0;
    for (const char* dot = next + shared; count < MaxGuessedNames - 1; ++dot) {
        dot = static_cast<const char*>(
            std::memchr(dot, '.', length - static_cast<std::size_t>(dot - next)));
        if (dot == nullptr)
            break;
        hashes[count++] = hashName(name, static_cast<std::size_t>(dot - next));
    }
    // The object's own name takes the last place, whatever the depth.
    hashes[count++] = hashName(name, length);
    return count;
}

void prefetchNextNames(NameLookahead& lookahead, const NameTable& table, const char* next,
                       std::size_t available) {
    std::uint64_t hashes[MaxGuessedNames];
    const int count = guessNextNames(lookahead, next, available, hashes);
    for (int i = 0; i < count; ++i)
        prefetchSlot(table, hashes[i]);
}
