// Places in a document's text as the protocol counts them (lines from 0, characters from 0 in
// UTF-16 code units, or in bytes where the client takes UTF-8) and as the walk counts them
// (lines and byte columns from 1, lines ended by LF alone, as travix reads them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

enum class PositionEncoding { Utf16, Utf8 };

struct TextPosition {
    std::uint64_t line;
    std::uint64_t character;
};

// Where each line starts. Protocol lines end at LF, CR LF or a lone CR; travix's at LF alone.
std::vector<std::size_t> protocolLineStarts(std::string_view text);
std::vector<std::size_t> travixLineStarts(std::string_view text);

// The byte offset of `position`, which is clamped to its line's end and the text's end.
std::size_t offsetOfPosition(std::string_view text, const std::vector<std::size_t>& lineStarts,
                             TextPosition position, PositionEncoding encoding);

// The same, scanning the text for the line: for one edit, without an index of lines.
std::size_t offsetOfPositionByScan(std::string_view text, TextPosition position,
                                   PositionEncoding encoding);

// The protocol position of byte `offset` (clamped to the text's end).
TextPosition positionOfOffset(std::string_view text, const std::vector<std::size_t>& lineStarts,
                              std::size_t offset, PositionEncoding encoding);

// Where protocol line `line` ends, before its line end; the text's end past the last line.
std::size_t protocolLineEnd(std::string_view text, const std::vector<std::size_t>& lineStarts,
                            std::size_t line);

// The characters the bytes take in `encoding`: UTF-16 counts two for a 4-byte sequence and none
// for continuation bytes (the text is UTF-8, as every JSON string is).
std::uint64_t charactersIn(std::string_view bytes, PositionEncoding encoding);
