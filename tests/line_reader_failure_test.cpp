// The line reader when a read fails after others have delivered: what the failed read would have
// completed is not taken. The failure is made by putting a directory under the stream's
// descriptor, whose reads fail, once the first buffer fill has been read (not on Windows, which
// opens no directory as a file).
#include "driver/line_reader.h"
#include "travix_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The chunks read from `bytes` until reading stops, with reads failing after the first fill.
struct Chunks {
    std::vector<std::string> lines;
    ChunkResult end;
};

Chunks readWithFailingRefill(const std::string& bytes) {
    Chunks chunks{{}, ChunkResult::Line};
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        ADD_FAILURE() << "no temporary file";
        return chunks;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    static LineReader reader;
    attachLineReader(reader, file);
    char* text = nullptr;
    std::size_t length = 0;
    bool refillFails = false;
    while ((chunks.end = readChunk(reader, text, length)) == ChunkResult::Line) {
        chunks.lines.emplace_back(text, length);
        if (!refillFails) {
            // The first chunk made the first fill; every read from now on fails.
            refillFails = failFurtherReads(file);
            EXPECT_TRUE(refillFails);
        }
    }
    std::fclose(file);
    return chunks;
}

// The first fill ends with 82 characters and no line feed. Their chunk is complete, unless its
// last character is a CR, whose line feed may be the first byte that the failed read lost.
TEST(ReadChunk, FailedRefillKeepsOnlyCompleteChunks) {
    if (!directoriesOpenAsFiles())
        GTEST_SKIP()
            << "this platform opens no directory as a file, so no read can be made to fail";
    std::vector<std::string> padding;
    std::string filled;
    while (filled.size() < InputBufferSize - 82) {
        const std::size_t room = InputBufferSize - 82 - filled.size();
        padding.push_back(std::string(room > 41 ? 40 : room - 1, 'p') + "\n");
        filled += padding.back();
    }
    const std::string x81(81, 'x');
    struct Case {
        const char* what;
        std::string last82;
        bool taken;
    } cases[] = {
        {"ends in a CR: incomplete", x81 + "\r", false},
        {"ends in another character: complete", x81 + "y", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> expected = padding;
        if (c.taken)
            expected.push_back(c.last82);
        Chunks chunks = readWithFailingRefill(filled + c.last82 + "\nnever read\n");
        EXPECT_EQ(chunks.lines, expected);
        EXPECT_EQ(chunks.end, ChunkResult::ReadFailed);
    }
}

} // namespace
