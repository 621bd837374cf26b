// The module text: header chain, node lines, object blocks, footer, type letters and counters.
#include "mib_writer_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The header is given four named parts and nodesAdded comes out at 4; the path table is left one
// level deep, rooted at the build name, with child numbering starting at 1.
TEST(WriteModuleHeader, WritesTheChainAndRootsThePathTable) {
    MibWriterFixture f;
    HeaderValues header{};
    std::strcpy(header.enterpriseName, "acme");
    std::strcpy(header.unitName, "router");
    std::strcpy(header.versionName, "ver");
    std::strcpy(header.buildName, "bld");
    header.enterpriseNumber = 555;
    header.unitNumber = 5;
    header.versionNumber = 2;
    header.buildNumber = 7;
    writeModuleHeader(f.writer, "out.mib", header);
    EXPECT_EQ(f.written(), expected::ModuleHeader);
    EXPECT_EQ(f.counters.nodesAdded, 4);
    EXPECT_EQ(f.paths.openDepth, 1);
    EXPECT_STREQ(f.paths.levels[0].name, "bld");
    EXPECT_EQ(f.paths.levels[0].nextChild, 1);
}

// All 256 byte values are tried, so any letter other than the six named here must give nullptr;
// the cast keeps each byte pattern even where char is signed.
TEST(WriteObjectType, MapsExactlySixLettersToSyntaxes) {
    for (int letter = 0; letter < 256; ++letter) {
        const char c = static_cast<char>(letter);
        const char* syntax = syntaxForTypeLetter(c);
        switch (c) {
        case 'c':
        case 'i':
        case 'l':
            EXPECT_STREQ(syntax, "INTEGER");
            break;
        case 'b':
        case 's':
            EXPECT_STREQ(syntax, "OCTET STRING");
            break;
        case 'q':
            EXPECT_STREQ(syntax, "COUNTER64");
            break;
        default:
            EXPECT_EQ(syntax, nullptr) << "letter " << letter;
        }
    }
}

// Child numbers come from the parent's nextChild, not from the number argument: "up" is passed 2
// but gets position 1, "sys" is passed 3 but gets 2, and nextChild ends at 3.
TEST(WriteObjectType, NumbersChildrenAndCountsWhatItWrites) {
    MibWriterFixture f;
    f.root("bld");
    PathLevel& parent = f.paths.levels[0];
    writeObjectType(f.writer, "up", 2, 'q', parent);
    writeNodeLine(f.writer, "sys", 3, parent);
    EXPECT_EQ(f.written(), expected::objectBlock("up", "COUNTER64", "bld", 1) +
                               expected::nodeLine("sys", "bld", 2));
    EXPECT_EQ(parent.nextChild, 3);
    EXPECT_EQ(f.counters.objectsAdded, 1);
    EXPECT_EQ(f.counters.nodesAdded, 1);
}

// An unknown letter writes nothing to the stream and leaves nextChild as it was; only the console
// gets a CR LF line naming the position the object would have taken.
TEST(WriteObjectType, ReportsAnUnknownLetterWithTheNumberItWouldGet) {
    MibWriterFixture f;
    f.root("bld");
    PathLevel& parent = f.paths.levels[0];
    parent.nextChild = 4;
    writeObjectType(f.writer, "x-y", 3, 'S', parent);
    EXPECT_EQ(f.consoleText(), "Unknown object type for object x-y, parent bld position 4\r\n");
    EXPECT_EQ(f.written(), "");
    EXPECT_EQ(parent.nextChild, 4);
    EXPECT_EQ(f.counters.objectsAdded, 0);
}

// nextChild is an int that is printed and then incremented, so numbers from INT_MAX onward appear
// as signed values: 2147483647, then -2147483648 and -2147483647.
TEST(WriteNodeLine, WritesExtremeNumbersInSignedDecimal) {
    MibWriterFixture f;
    f.root("bld");
    PathLevel& parent = f.paths.levels[0];
    parent.nextChild = INT_MAX;
    writeNodeLine(f.writer, "a", 1, parent);
    writeNodeLine(f.writer, "b", 1, parent); // the child number wraps around
    writeNodeLine(f.writer, "c", 1, parent);
    EXPECT_EQ(f.written(), "a\t\tOBJECT IDENTIFIER ::= { bld 2147483647 }\n"
                           "b\t\tOBJECT IDENTIFIER ::= { bld -2147483648 }\n"
                           "c\t\tOBJECT IDENTIFIER ::= { bld -2147483647 }\n");
}

// 20000 lines of about 15 bytes each make some hundreds of kilobytes, so the buffer is flushed
// many times mid-line; the values run from -5000000 up to 153372081, giving signs and varying
// widths.
TEST(MibStream, CarriesTextAcrossBufferFlushesIntact) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "travix-stream-XXXXXX").string();
    // mkstemp rewrites the XXXXXX in place, so path, pointing into pattern, names the created file
    // afterwards.
    char* path = &pattern[0];
    int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    static MibStream stream;
    stream.writeFailed = false;
    // Binary, so the bytes read back are the bytes written on every platform.
    attachMibStream(stream, fdopen(descriptor, "wb"));
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        // beginPiece hands out a write position, each put returns the advanced position, and
        // endPiece takes the final one.
        char* out = beginPiece(stream);
        out = putLiteral(out, "line ");
        out = putNumber(out, i * 7919 - 5000000);
        endPiece(stream, putLiteral(out, "\n"));
        expected += "line " + std::to_string(i * 7919 - 5000000) + "\n";
    }
    // Closing writes out what is still buffered, so writeFailed is only checked after it.
    closeMibStream(stream);
    EXPECT_FALSE(stream.writeFailed);
    std::string actual;
    if (std::FILE* file = std::fopen(path, "rb")) {
        char chunk[4096];
        std::size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            actual.append(chunk, got);
        std::fclose(file);
    }
    std::remove(path);
    // Sizes are compared first and EXPECT_TRUE is used on the text, so a mismatch reports two
    // lengths rather than printing both large strings.
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_TRUE(actual == expected);
}

// The footer needs no path table or counters set up.
TEST(WriteModuleFooter, EndsTheModule) {
    MibWriterFixture f;
    writeModuleFooter(f.writer);
    EXPECT_EQ(f.written(), "\nEND\n");
}

} // namespace
