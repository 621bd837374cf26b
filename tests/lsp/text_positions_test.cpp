// Protocol positions count UTF-16 code units (or bytes, where the client takes UTF-8) on lines
// ended by LF, CR LF or CR; the walk counts bytes on lines ended by LF.
#include "lsp/text_positions.h"

#include <gtest/gtest.h>

namespace {

// "é" is two bytes and one UTF-16 unit; "𝄞" four bytes and two units.
const std::string Text = "ab\r\nxé𝄞z\rq\n\nlast";

TEST(TextPositions, LinesEndAsTheProtocolAndTravixSay) {
    EXPECT_EQ(protocolLineStarts(Text), (std::vector<std::size_t>{0, 4, 13, 15, 16}));
    EXPECT_EQ(travixLineStarts(Text), (std::vector<std::size_t>{0, 4, 15, 16}));
}

TEST(TextPositions, OffsetsAndPositionsRoundTripInBothEncodings) {
    const auto lines = protocolLineStarts(Text);
    const struct {
        std::size_t offset;
        TextPosition utf16;
        TextPosition utf8;
    } cases[] = {
        {0, {0, 0}, {0, 0}},  {2, {0, 2}, {0, 2}},  {5, {1, 1}, {1, 1}},  {7, {1, 2}, {1, 3}},
        {11, {1, 4}, {1, 7}}, {12, {1, 5}, {1, 8}}, {13, {2, 0}, {2, 0}}, {15, {3, 0}, {3, 0}},
        {16, {4, 0}, {4, 0}}, {20, {4, 4}, {4, 4}},
    };
    for (const auto& c : cases) {
        const TextPosition utf16 = positionOfOffset(Text, lines, c.offset, PositionEncoding::Utf16);
        EXPECT_EQ(utf16.line, c.utf16.line) << c.offset;
        EXPECT_EQ(utf16.character, c.utf16.character) << c.offset;
        const TextPosition utf8 = positionOfOffset(Text, lines, c.offset, PositionEncoding::Utf8);
        EXPECT_EQ(utf8.character, c.utf8.character) << c.offset;
        EXPECT_EQ(offsetOfPosition(Text, lines, c.utf16, PositionEncoding::Utf16), c.offset);
        EXPECT_EQ(offsetOfPositionByScan(Text, c.utf16, PositionEncoding::Utf16), c.offset);
        EXPECT_EQ(offsetOfPosition(Text, lines, c.utf8, PositionEncoding::Utf8), c.offset);
    }
}

TEST(TextPositions, PositionsPastALineOrTheTextAreClamped) {
    const auto lines = protocolLineStarts(Text);
    EXPECT_EQ(offsetOfPosition(Text, lines, {0, 99}, PositionEncoding::Utf16), 2u);
    EXPECT_EQ(offsetOfPositionByScan(Text, {0, 99}, PositionEncoding::Utf8), 2u);
    EXPECT_EQ(offsetOfPosition(Text, lines, {99, 0}, PositionEncoding::Utf16), Text.size());
    EXPECT_EQ(offsetOfPositionByScan(Text, {99, 3}, PositionEncoding::Utf16), Text.size());
    // Inside the surrogate pair of "𝄞": the character's end, never its middle byte.
    EXPECT_EQ(offsetOfPosition(Text, lines, {1, 3}, PositionEncoding::Utf16), 11u);
}

} // namespace
