// Text travix never reads: a record after a lone CR or a NUL in its line.
#include "hidden_text_findings.h"

#include <cstring>

bool checkHiddenText(Check& check, const char* piece, std::size_t length) {
    std::size_t end = length;
    if (end > 0 && piece[end - 1] == '\n')
        --end;
    if (end > 0 && piece[end - 1] == '\r' && end < length)
        --end;
    for (std::size_t i = 0; i < end; ++i) {
        if (piece[i] != '\r' && piece[i] != '\0')
            continue;
        if (std::memchr(piece + i + 1, '=', end - i - 1) == nullptr)
            return false;
        report(*check.sink, MessageId::TextAfterLineEnd, placeInPiece(check, piece + i),
               piece[i] == '\0');
        return true;
    }
    return false;
}
