// Small helpers for the writers: text, numbers and padding into the output stream.
#pragma once

#include "../mib/mib_stream.h"

#include <cstdint>
#include <cstring>

// Most pieces fit the buffer's room: they are copied in place, without a call.
inline void putText(MibStream& out, const char* text, std::size_t length) {
    if (length <= MibStreamBufferSize - out.used) {
        std::memcpy(out.buffer + out.used, text, length);
        out.used += length;
        return;
    }
    appendBytes(out, text, length);
}

inline void putText(MibStream& out, const char* text) {
    putText(out, text, std::strlen(text));
}

inline void putInteger(MibStream& out, std::int64_t number) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* start = end;
    std::uint64_t magnitude =
        number < 0 ? 0u - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    do {
        *--start = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude > 0);
    if (number < 0)
        *--start = '-';
    putText(out, start, static_cast<std::size_t>(end - start));
}

// `count` blanks.
inline void putBlanks(MibStream& out, std::size_t count) {
    static const char blanks[] = "                                ";
    while (count > 0) {
        const std::size_t step = count < sizeof blanks - 1 ? count : sizeof blanks - 1;
        appendBytes(out, blanks, step);
        count -= step;
    }
}

// Two decimal digits, with a leading zero.
inline void putTwoDigits(MibStream& out, int number) {
    const char digits[2] = {static_cast<char>('0' + number / 10 % 10),
                            static_cast<char>('0' + number % 10)};
    appendBytes(out, digits, 2);
}

#include "module_model.h"

// The item's descriptor, with the module's prefix.
inline void putDescriptor(MibStream& out, const DumpModule& module, const PlacedEntry& item) {
    char descriptor[DescriptorBufferSize];
    putText(out, descriptor, descriptorOf(module, item, descriptor));
}
