// The message reader takes bytes in any pieces and gives back whole bodies; a header block it
// cannot read costs that message only.
#include "lsp/message_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the reader gives for `input` fed in pieces of `piece` bytes: each body, or "error: ...".
std::vector<std::string> readAll(const std::string& input, std::size_t piece) {
    // Every frame is drained after each piece rather than once at the end, so a message is
    // expected as soon as its last byte arrives. An error frame is kept as "error: " plus its
    // text, so tests can look for its wording in the same list.
    MessageReader reader;
    std::vector<std::string> taken;
    // The last piece is whatever is left. For example, 10 bytes in pieces of 7 are fed as 7 and
    // then 3.
    for (std::size_t at = 0; at < input.size(); at += piece) {
        feedBytes(reader, input.data() + at, std::min(piece, input.size() - at));
        for (Frame frame = nextFrame(reader); frame.status != FrameStatus::NeedMore;
             frame = nextFrame(reader))
            taken.push_back(frame.status == FrameStatus::Message ? frame.body
                                                                 : "error: " + frame.error);
    }
    return taken;
}

// First is 30 bytes long, the length that the hand-written headers below announce.
const std::string First = R"({"jsonrpc":"2.0","method":"a"})";
// As a raw string, the body holds the escape text \r\n\r\n as backslashes and letters, not as line
// breaks. It also holds a non-ASCII é, whose bytes outnumber its characters.
const std::string Second = R"({"jsonrpc":"2.0","method":"b","params":{"text":"é\r\n\r\n"}})";

TEST(MessageFraming, WholeMessagesWhateverThePiecesTheyArriveIn) {
    const std::string input = framedMessage(First) + framedMessage(Second);
    // A piece of 1 splits every header and body byte apart. A piece of input.size() hands both
    // messages over in one feed, so one feed must yield two frames.
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, input.size()})
        EXPECT_EQ(readAll(input, piece), (std::vector<std::string>{First, Second}))
            << "in pieces of " << piece;
}

// Each header is followed by First and fed byte by byte, and each must give back exactly First's
// 30 bytes.
TEST(MessageFraming, HeadersAsClientsWriteThem) {
    const struct {
        const char* about;
        std::string header;
    } cases[] = {
        {"the usual", "Content-Length: 30\r\n\r\n"},
        {"with a Content-Type", "Content-Length: 30\r\nContent-Type: "
                                "application/vscode-jsonrpc; charset=utf-8\r\n\r\n"},
        {"Content-Type first, name in lower case", "Content-Type: x\r\ncontent-length:30\r\n\r\n"},
        {"LF alone", "Content-Length: 30\n\n"},
        {"blanks around the value", "Content-Length:   30  \r\n\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readAll(c.header + First, 1), std::vector<std::string>{First}) << c.about;
}

// Each bad header is followed by a whole Second. Exactly two results, the error and then Second
// intact, show that the reader resumes at the next message. 99999999999999999999999 has 23 digits,
// beyond 2^64 (about 1.8e19), and the over-long block has no line break at all.
TEST(MessageFraming, ABadHeaderCostsItsMessageOnly) {
    const struct {
        const char* about;
        std::string bad;
        std::string error;
    } cases[] = {
        {"no Content-Length", "Content-Type: x\r\n\r\n" + First, "without Content-Length"},
        {"a length that is no number", "Content-Length: 3x\r\n\r\n" + First, "not a number"},
        {"a negative length", "Content-Length: -3\r\n\r\n" + First, "not a number"},
        {"a length past 64 bits", "Content-Length: 99999999999999999999999\r\n\r\n" + First,
         "not a number"},
        {"two lengths", "Content-Length: 30\r\nContent-Length: 31\r\n\r\n" + First,
         "two different"},
        {"a line without a colon", "Content-Length 30\r\n\r\n" + First, "without ':'"},
        {"garbage", "hello\r\n\r\n", "without ':'"},
        {"a header block too long", std::string(MaxHeaderBytes + 10, 'x'), "longer than"},
    };
    for (const auto& c : cases) {
        // Pieces of 5 make the bad block and the good header straddle feeds.
        const std::vector<std::string> taken = readAll(c.bad + framedMessage(Second), 5);
        ASSERT_EQ(taken.size(), 2u) << c.about;
        EXPECT_NE(taken[0].find(c.error), std::string::npos) << c.about << ": " << taken[0];
        EXPECT_EQ(taken[1], Second) << c.about;
    }
}

// The length is refused at the header, before any body byte arrives. The body is then streamed in
// and must be dropped rather than buffered.
TEST(MessageFraming, AMessageTooLargeIsSkippedWithoutBeingKept) {
    MessageReader reader;
    const std::string header =
        "Content-Length: " + std::to_string(MaxMessageBytes + 1) + "\r\n\r\n";
    feedBytes(reader, header.data(), header.size());
    Frame frame = nextFrame(reader);
    ASSERT_EQ(frame.status, FrameStatus::Error);
    // 1 << 20 is 1,048,576 bytes per feed, and the loop's last feed is the remainder of
    // MaxMessageBytes + 1.
    const std::string chunk(1 << 20, 'x');
    for (std::size_t left = MaxMessageBytes + 1; left > 0;) {
        const std::size_t piece = std::min(left, chunk.size());
        feedBytes(reader, chunk.data(), piece);
        left -= piece;
        EXPECT_EQ(nextFrame(reader).status, FrameStatus::NeedMore);
        // After every feed, nothing of the skipped body stays in the buffer.
        EXPECT_EQ(bufferedBytes(reader), 0u);
    }
    // Skipping exactly the announced MaxMessageBytes + 1 bytes leaves the reader at this header,
    // so the next message comes out whole.
    const std::string next = framedMessage(First);
    feedBytes(reader, next.data(), next.size());
    frame = nextFrame(reader);
    EXPECT_EQ(frame.status, FrameStatus::Message);
    EXPECT_EQ(frame.body, First);
}

// Content-Length: 0 yields an empty body as a message of its own, neither NeedMore nor an error,
// and the message after it still arrives.
TEST(MessageFraming, AnEmptyBodyIsAMessage) {
    EXPECT_EQ(readAll("Content-Length: 0\r\n\r\n" + framedMessage(First), 3),
              (std::vector<std::string>{"", First}));
}

} // namespace
