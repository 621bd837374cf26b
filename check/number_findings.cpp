// The numbers header records give: negative, wrapped past 32 bits, or followed by more digits.
#include "number_findings.h"
#include "../mib/ascii_names.h"

#include "header_findings.h"

#include <cstring>

namespace {

// A number past 4294967295 keeps only its last 32 bits, which may well be a small arc: nothing
// shows that it wrapped. True when reported.
bool checkNumberWraps(Check& check, HeaderRecord record, const char* written,
                      std::size_t writtenLength, std::int32_t number) {
    const std::size_t sign = *written == '-' || *written == '+' ? 1 : 0;
    std::uint64_t magnitude = 0;
    bool wraps = false;
    for (std::size_t i = sign; i < writtenLength && !wraps; ++i) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(written[i] - '0');
        wraps = magnitude > 4294967295u;
    }
    if (!wraps)
        return false;
    report(*check.sink, MessageId::NumberPastRange, placeInPiece(check, written),
           headerRecordName(record), escapedText(written, writtenLength), number);
    return true;
}

// travix reads a header number to its first character that is not a digit and ignores the rest
// of the line: "41,732" is 41, "1.3.6.1.4.1.41732" is 1, "41 732" is 41.
void checkTextAfterNumber(Check& check, HeaderRecord record, const char* written,
                          std::size_t writtenLength) {
    const char* after = written + writtenLength;
    const char* next = skipBlanks(after);
    const bool grouped = (*after == ',' || *after == '.' || *after == '_' || *after == '\'') &&
                         isDigitAscii(after[1]);
    const bool spaced = next != after && isDigitAscii(*next);
    if (writtenLength == 0 || !isDigitAscii(written[writtenLength - 1]) || !(grouped || spaced))
        return;
    std::size_t restLength = std::strcspn(after, "\r\n");
    while (restLength > 0 && (after[restLength - 1] == ' ' || after[restLength - 1] == '\t'))
        --restLength;
    report(*check.sink, MessageId::TextAfterNumber, placeInPiece(check, after),
           headerRecordName(record),
           escapedText(written, static_cast<std::size_t>(after - written) + restLength),
           escapedText(written, writtenLength));
}

} // namespace

void checkHeaderNumber(Check& check, HeaderRecord record) {
    const HeaderValues& header = check.header;
    const HeaderField field = headerField(header, record);
    const char* nameSource = scanRecordName(check.piece).start;
    const char* written = skipBlanks(skipBlanks(nameSource + std::strlen(field.name)) + 1);
    const std::size_t writtenLength = 1 + std::strspn(written + 1, "0123456789");
    checkTextAfterNumber(check, record, written, writtenLength);
    const std::int32_t number = field.number;
    if (checkNumberWraps(check, record, written, writtenLength, number) || number >= 0)
        return;
    report(*check.sink, MessageId::NumberNegative, placeInPiece(check, written),
           headerRecordName(record), escapedText(written, writtenLength), number, *written != '-');
}
