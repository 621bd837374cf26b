// Black-box cases of travix-check: each folder under tests/check_cases holds a definition file and
// what travix-check must make of it.
//
//   input.def    the definition file, checked as `travix-check input.def`
//   stdout.txt   the exact findings
//   status.txt   the exit status
//   about.txt    one line: the behaviour the case shows
//   baseline.def when present, the release: checked as `travix-check --baseline=baseline.def
//                input.def`
//   input.toml   when present, the annotations file: checked with --annotations=input.toml
//   baseline.toml when present, the release's annotations file:
//   --baseline-annotations=baseline.toml
//
// Nothing may reach standard error. Run one case alone with
// --gtest_filter='CheckCases/CheckCase.Reports/<folder>'.
#include "travix_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> caseNames() {
    return folderEntries(CHECK_CASES_DIR);
}

class CheckCase : public testing::TestWithParam<std::string> {};

TEST_P(CheckCase, Reports) {
    const std::string source = std::string(CHECK_CASES_DIR) + "/" + GetParam() + "/";
    const std::string scratch = makeScratchDirectory();
    ASSERT_FALSE(scratch.empty());
    writeFileBytes(scratch + "/input.def", readFileBytes(source + "input.def"));
    std::vector<std::string> arguments{"input.def"};
    if (fileExists(source + "baseline.def")) {
        writeFileBytes(scratch + "/baseline.def", readFileBytes(source + "baseline.def"));
        arguments.insert(arguments.begin(), "--baseline=baseline.def");
    }
    if (fileExists(source + "input.toml")) {
        writeFileBytes(scratch + "/input.toml", readFileBytes(source + "input.toml"));
        arguments.insert(arguments.begin(), "--annotations=input.toml");
    }
    if (fileExists(source + "baseline.toml")) {
        writeFileBytes(scratch + "/baseline.toml", readFileBytes(source + "baseline.toml"));
        arguments.insert(arguments.begin(), "--baseline-annotations=baseline.toml");
    }

    const ProgramRun run = runProgram(CHECK_BINARY, arguments, scratch);

    SCOPED_TRACE(readFileBytes(source + "about.txt"));
    // Findings go to a text stream: on Windows each line ends in CR LF.
    EXPECT_EQ(run.out, asMibOnDisk(readFileBytes(source + "stdout.txt")));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(std::to_string(run.exitStatus) + "\n", readFileBytes(source + "status.txt"));
    removeTree(scratch);
}

INSTANTIATE_TEST_SUITE_P(CheckCases, CheckCase, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// Whatever bytes a definition file holds, travix-check reads it to the end and reports findings,
// not trouble: the converter's cases and the fuzz inputs, NUL bytes, lone CRs and all.
TEST(CheckAnyInput, EndsWithFindingsOnly) {
    std::vector<std::string> inputs;
    for (const std::string& name : folderEntries(TRAVIX_CASES_DIR))
        inputs.push_back(std::string(TRAVIX_CASES_DIR) + "/" + name + "/input.def");
    for (const char* folder : {FUZZ_CORPUS_DIR, FUZZ_REGRESSIONS_DIR})
        for (const std::string& name : folderEntries(folder))
            inputs.push_back(std::string(folder) + "/" + name);
    ASSERT_FALSE(inputs.empty());
    const std::string scratch = makeScratchDirectory();
    ASSERT_FALSE(scratch.empty());
    for (const std::string& input : inputs) {
        const ProgramRun run = runProgram(CHECK_BINARY, {input}, scratch);
        EXPECT_TRUE(run.exitStatus == 0 || run.exitStatus == 1) << input << ": " << run.exitStatus;
        EXPECT_EQ(run.err, "") << input;
    }
    removeTree(scratch);
}

TEST(CheckCaseFolder, HasCases) {
    EXPECT_FALSE(caseNames().empty()) << CHECK_CASES_DIR;
}

} // namespace
