// Why a record does not scan, and where: shared by the header and the run-end findings.
#include "unread_records.h"

#include "../driver/record_scan.h"
#include "messages.h"

#include <cstddef>
#include <cstring>

int nameAndEqualsProblem(const char* line, const char*& at) {
    const ScannedWord name = scanRecordName(line);
    // An '=' inside the scanned name means the name ran into it: 0 when text comes before it (no
    // blank before '='), 1 when it is the name's first character (no name).
    if (const void* equals = std::memchr(name.start, '=', name.length)) {
        at = static_cast<const char*>(equals);
        return at != name.start ? 0 : 1;
    }
    at = skipBlanks(name.start + name.length);
    // Past the name and its blanks, anything but '=' gives code 2.
    if (*at != '=')
        return 2;
    at = skipBlanks(at + 1);
    return -1;
}

std::uint64_t bytesBeforeEquals(const char* line, const char* at, std::string& bytes) {
    if (*at != '=')
        return 0;
    const char* start = at;
    // Walks back over the run of bytes at 0x80 and above that ends at the '=', never past the
    // line's start.
    while (start > line && static_cast<unsigned char>(start[-1]) >= 0x80)
        --start;
    const std::size_t length = static_cast<std::size_t>(at - start);
    if (length == 0)
        return 0;
    bytes = escapedText(start, length);
    const bool noBreakSpace = (length == 1 && static_cast<unsigned char>(start[0]) == 0xa0) ||
                              (length == 2 && static_cast<unsigned char>(start[0]) == 0xc2 &&
                               static_cast<unsigned char>(start[1]) == 0xa0);
    // The codes are 1 for one byte, 2 (1+1) for a Latin-1 no-break space, 3 for several bytes, and
    // 4 (3+1) for the UTF-8 pair C2 A0.
    return (length == 1 ? 1 : 3) + (noBreakSpace ? 1 : 0);
}
