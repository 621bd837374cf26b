// Black-box cases of travix-dump: each folder under tests/dump_cases holds a definition file, the
// command line, and what travix-dump must make of them.
//
//   input.def    the definition file
//   args.txt     the arguments, one a line (input.def among them)
//   stdout.txt   standard output, exactly
//   stderr.txt   standard error, exactly: the findings of a file refused
//   status.txt   the exit status
//   output.txt   when present, the file the run must write as output.txt; when absent, the run
//                must write none
//   about.txt    one line: the behaviour the case shows
//   baseline.def when present, copied beside input.def (for --baseline)
//   input.toml   when present, copied beside input.def (for --annotations)
//
// The tests run with SOURCE_DATE_EPOCH=1765584000 (2025-12-13 00:00 UTC). Run one case alone
// with --gtest_filter='DumpCases/DumpCase.Writes/<folder>'.
#include "travix_process.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> caseNames() {
    return folderEntries(DUMP_CASES_DIR);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

class DumpCase : public testing::TestWithParam<std::string> {};

TEST_P(DumpCase, Writes) {
    const std::string source = std::string(DUMP_CASES_DIR) + "/" + GetParam() + "/";
    const std::string scratch = makeScratchDirectory();
    ASSERT_FALSE(scratch.empty());
    writeFileBytes(scratch + "/input.def", readFileBytes(source + "input.def"));
    if (fileExists(source + "baseline.def"))
        writeFileBytes(scratch + "/baseline.def", readFileBytes(source + "baseline.def"));
    if (fileExists(source + "input.toml"))
        writeFileBytes(scratch + "/input.toml", readFileBytes(source + "input.toml"));

    const ProgramRun run =
        runProgram(DUMP_BINARY, lines(readFileBytes(source + "args.txt")), scratch);

    SCOPED_TRACE(readFileBytes(source + "about.txt"));
    // Text streams: on Windows each line ends in CR LF.
    EXPECT_EQ(run.out, asMibOnDisk(readFileBytes(source + "stdout.txt")));
    EXPECT_EQ(run.err, asMibOnDisk(readFileBytes(source + "stderr.txt")));
    EXPECT_EQ(std::to_string(run.exitStatus) + "\n", readFileBytes(source + "status.txt"));
    std::vector<std::string> left{"input.def"};
    if (fileExists(source + "baseline.def"))
        left.insert(left.begin(), "baseline.def");
    if (fileExists(source + "input.toml"))
        left.push_back("input.toml");
    if (fileExists(source + "output.txt")) {
        EXPECT_EQ(readFileBytes(scratch + "/output.txt"),
                  asMibOnDisk(readFileBytes(source + "output.txt")));
        left.push_back("output.txt");
    }
    // Nothing beside them: no new file of -o is left behind, under any name.
    EXPECT_EQ(folderEntries(scratch, true), left);
    removeTree(scratch);
}

INSTANTIATE_TEST_SUITE_P(DumpCases, DumpCase, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

TEST(DumpCaseFolder, HasCases) {
    EXPECT_FALSE(caseNames().empty()) << DUMP_CASES_DIR;
}

} // namespace
