// Whole runs in one process, one after another, as a program embedding the conversion (or the
// fuzzer) makes them: nothing may carry over from one run into the next, and nothing may stay open.
#include "driver/conversion.h"
#include "expected_text.h"
#include "travix_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace expected;

// Converts `definitionPath` into `mibPath` in this process; returns the console text.
std::string convert(const std::string& definitionPath, const std::string& mibPath) {
    std::string program = "travix";
    std::string input = definitionPath;
    std::string output = mibPath;
    char* argv[] = {program.data(), input.data(), output.data(), nullptr};
    std::FILE* console = std::tmpfile();
    if (console == nullptr)
        return std::string();
    runConversion(3, argv, console);
    std::string text = readStreamBytes(console);
    std::fclose(console);
    return text;
}

class RunConversion : public testing::Test {
  protected:
    void SetUp() override {
        folder = makeScratchDirectory();
        definitions = folder + "/input.def";
        mib = folder + "/out.mib";
    }
    void TearDown() override { removeTree(folder); }
    void writeDefinitions(const std::string& bytes) {
        std::FILE* file = std::fopen(definitions.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    std::string folder;
    std::string definitions;
    std::string mib;
};

TEST_F(RunConversion, AWriteFailureIsReportedForItsOwnRunOnly) {
    const char* full = alwaysFullDevice();
    if (full == nullptr)
        GTEST_SKIP() << "this platform has no device that is always full (/dev/full)";
    writeDefinitions(Header + "sys.name = s, 1\n");

    const std::string failed = convert(definitions, full);
    EXPECT_NE(failed.find("Error writing " + std::string(full) + "\r\n"), std::string::npos)
        << failed;
    const std::string clean = convert(definitions, mib);
    EXPECT_EQ(clean.find("Error writing"), std::string::npos) << clean;
}

// Every run closes what it opened, the MIB file it reopens once the header is complete included;
// otherwise a long-lived caller runs out of descriptors, one per run.
TEST_F(RunConversion, LeavesNoFileOpen) {
    const int before = openDescriptorCount();
    if (before < 0)
        GTEST_SKIP() << "this platform cannot count its open file descriptors";
    for (const std::string& text : {Header, Header + "sys.name = s, 1\n", std::string("acme = 5\n"),
                                    std::string("acme = 5\nrouter = 6\n")}) {
        SCOPED_TRACE(text);
        writeDefinitions(text);
        convert(definitions, mib);
        EXPECT_EQ(openDescriptorCount(), before);
    }
}

} // namespace
