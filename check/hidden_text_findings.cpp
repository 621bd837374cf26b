// Text travix never reads: a record after a lone CR or a NUL in its line.
#include "hidden_text_findings.h"

#include <cstring>

bool checkHiddenText(Check& check, const char* piece, std::size_t length) {
    std::size_t end = length;
    if (end > 0 && piece[end - 1] == '\n')
        --end;
    if (end > 0 && piece[end - 1] == '\r' && end < length)
        --end;
    // The first CR or NUL, found by the library's search: every line of every file is looked at.
    const char* cr = static_cast<const char*>(std::memchr(piece, '\r', end));
    const char* nul = static_cast<const char*>(std::memchr(piece, '\0', end));
    const char* first = cr == nullptr || (nul != nullptr && nul < cr) ? nul : cr;
    if (first == nullptr)
        return false;
    const std::size_t after = static_cast<std::size_t>(first - piece) + 1;
    if (std::memchr(first + 1, '=', end - after) == nullptr)
        return false;
    report(*check.sink, MessageId::TextAfterLineEnd, placeInPiece(check, first), *first == '\0');
    return true;
}
