/*
 * Converts between byte offsets in UTF-8 text and protocol or travix line positions. Line starts
 * are indexed once, binary search maps an offset to its line, and UTF-16 widths are read from lead
 * bytes alone, without validating the UTF-8. A position past its line or past the text is clamped
 * to that end rather than refused.
 */
#include "text_positions.h"

#include <algorithm>

namespace {

// The UTF-16 units that the character starting with `byte` takes (0 for a continuation byte).
unsigned unitsOfLeadByte(unsigned char byte) {
    // Bytes 0x80 to 0xBF continue a sequence; a lead byte 0xF0 to 0xF7 starts a four-byte
    // sequence, a surrogate pair in UTF-16; every other byte counts one.
    if (byte >= 0x80 && byte < 0xc0)
        return 0;
    return byte >= 0xf0 && byte < 0xf8 ? 2 : 1;
}

std::size_t lineEndAfter(std::string_view text, std::size_t start) {
    // Stopping at either CR or LF makes a CR LF line end at its CR.
    const std::size_t end = text.find_first_of("\r\n", start);
    return end == std::string_view::npos ? text.size() : end;
}

// The offset `character` characters into the line [start, end): at a character's start.
std::size_t offsetInLine(std::string_view text, std::size_t start, std::size_t end,
                         std::uint64_t character, PositionEncoding encoding) {
    if (encoding == PositionEncoding::Utf8)
        return start + static_cast<std::size_t>(std::min<std::uint64_t>(character, end - start));
    std::uint64_t units = 0;
    std::size_t at = start;
    // Each step takes one lead byte with its continuation bytes, so the result sits at a character
    // start; e.g. C3 A9 then 'x' with character 1 stops at offset 2, and a count landing inside a
    // surrogate pair moves past the whole sequence.
    while (at < end && units < character) {
        units += unitsOfLeadByte(static_cast<unsigned char>(text[at]));
        ++at;
        while (at < end && unitsOfLeadByte(static_cast<unsigned char>(text[at])) == 0)
            ++at;
    }
    return at;
}

} // namespace

std::vector<std::size_t> protocolLineStarts(std::string_view text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Skipping the CR of a CR LF pair makes the pair one line end, recorded once after the LF.
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        if (text[at] == '\n' || text[at] == '\r')
            starts.push_back(at + 1);
    }
    return starts;
}

std::vector<std::size_t> travixLineStarts(std::string_view text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1))
        starts.push_back(at + 1);
    return starts;
}

std::size_t protocolLineEnd(std::string_view text, const std::vector<std::size_t>& lineStarts,
                            std::size_t line) {
    if (line >= lineStarts.size())
        return text.size();
    return lineEndAfter(text, lineStarts[line]);
}

std::size_t offsetOfPosition(std::string_view text, const std::vector<std::size_t>& lineStarts,
                             TextPosition position, PositionEncoding encoding) {
    if (position.line >= lineStarts.size())
        return text.size();
    const std::size_t line = static_cast<std::size_t>(position.line);
    return offsetInLine(text, lineStarts[line], protocolLineEnd(text, lineStarts, line),
                        position.character, encoding);
}

std::size_t offsetOfPositionByScan(std::string_view text, TextPosition position,
                                   PositionEncoding encoding) {
    std::size_t start = 0;
    for (std::uint64_t line = 0; line < position.line; ++line) {
        const std::size_t end = lineEndAfter(text, start);
        // Running out of line ends before the wanted line gives the text's end, as
        // offsetOfPosition does.
        if (end == text.size())
            return text.size();
        // Step over CR LF as two bytes, a lone CR or LF as one.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return offsetInLine(text, start, lineEndAfter(text, start), position.character, encoding);
}

TextPosition positionOfOffset(std::string_view text, const std::vector<std::size_t>& lineStarts,
                              std::size_t offset, PositionEncoding encoding) {
    offset = std::min(offset, text.size());
    const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
    const std::size_t line = static_cast<std::size_t>(after - lineStarts.begin()) - 1;
    const std::size_t start = lineStarts[line];
    // An offset inside a line terminator is pulled back to the line's end, so the count stops
    // before it.
    const std::size_t end = std::min(offset, protocolLineEnd(text, lineStarts, line));
    return TextPosition{line, charactersIn(text.substr(start, end - start), encoding)};
}

std::uint64_t charactersIn(std::string_view bytes, PositionEncoding encoding) {
    if (encoding == PositionEncoding::Utf8)
        return bytes.size();
    std::uint64_t units = 0;
    // Counting only lead bytes lets a slice that cuts a sequence still count each character it
    // starts.
    for (char byte : bytes)
        units += unitsOfLeadByte(static_cast<unsigned char>(byte));
    return units;
}
