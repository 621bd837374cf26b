// Eight bytes of text as one number, for scanning names a word at a time: the first byte is the
// lowest, whatever the machine's byte order, and each test marks the bytes it holds for with
// their high bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr bool BigEndianMachine = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

inline std::uint64_t loadWord(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    if constexpr (BigEndianMachine)
        word = __builtin_bswap64(word);
    return word;
}

inline void storeWord(char* bytes, std::uint64_t word) {
    if constexpr (BigEndianMachine)
        word = __builtin_bswap64(word);
    std::memcpy(bytes, &word, 8);
}

constexpr std::uint64_t eachByte(unsigned char byte) {
    return 0x0101010101010101u * byte;
}

constexpr std::uint64_t HighBits = eachByte(0x80);
constexpr std::uint64_t LowBits = eachByte(0x7f);

// The bytes that are 0; no carry crosses a byte, so no other is marked.
inline std::uint64_t zeroBytes(std::uint64_t word) {
    return ~(((word & LowBits) + LowBits) | word | LowBits);
}

inline std::uint64_t bytesEqualTo(std::uint64_t word, unsigned char byte) {
    return zeroBytes(word ^ eachByte(byte));
}

// The bytes of an ASCII word that are `bound` or more (bytes of 0x80 and up are marked too).
inline std::uint64_t bytesAtLeast(std::uint64_t word, unsigned char bound) {
    return ((word | HighBits) - eachByte(bound)) & HighBits;
}

// Where the first byte with a bit set is (the tests above mark a byte by its high bit); 8 for none.
inline std::size_t firstMarked(std::uint64_t marks) {
    return marks == 0 ? 8 : static_cast<std::size_t>(__builtin_ctzll(marks)) / 8;
}

// The `count` low bytes, 0 to 8, each all ones.
inline std::uint64_t lowBytes(std::size_t count) {
    return count >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << 8 * count) - 1;
}
