// Guessing a record's names from its raw text: travix's name of a path's prefix is that prefix
// with its dots and underscores as hyphens.
#include "name_lookahead.h"

#include <cstring>

namespace {

// Per byte: what ends a record's path (white space and the ends of a line's text), and the byte
// travix's name has for it.
struct PathBytes {
    bool endsPath[256];
    char inName[256];
};

constexpr PathBytes makePathBytes() {
    PathBytes bytes{};
    for (int c = 0; c < 256; ++c) {
        bytes.endsPath[c] =
            c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n' || c == '\0';
        bytes.inName[c] = c == '.' || c == '_' ? '-' : static_cast<char>(c);
    }
    return bytes;
}

constexpr PathBytes Bytes = makePathBytes();

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

} // namespace

int guessNextNames(NameLookahead& lookahead, const char* next, std::size_t available,
                   std::uint64_t (&hashes)[MaxGuessedNames]) {
    const char* const end = next + available;
    while (next < end && isBlank(*next))
        ++next;
    const std::size_t room = static_cast<std::size_t>(end - next);
    const std::size_t most = room < MaxGuessedPath ? room : MaxGuessedPath;
    // A component both paths hold, with the dot after it, names a node of the path before, open:
    // no lookup is made for it. From the first difference on, each prefix names a new node.
    const bool relative = most > 0 && next[0] == '.';
    bool shared = true;
    char name[MaxGuessedPath];
    int count = 0;
    std::size_t length = 0;
    for (; length < most; ++length) {
        const unsigned char c = static_cast<unsigned char>(next[length]);
        if (Bytes.endsPath[c])
            break;
        name[length] = Bytes.inName[c];
        shared = shared && length < lookahead.length && lookahead.path[length] == next[length];
        // The object's own name takes the last place, whatever the depth.
        if (c == '.' && !shared && !relative && count < MaxGuessedNames - 1)
            hashes[count++] = hashName(name, length);
    }
    std::memcpy(lookahead.path, next, length);
    lookahead.length = length;
    if (length == 0 || relative)
        return 0;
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
