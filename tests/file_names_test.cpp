// Definition and MIB files whose names and folders are in any script, through every program: the
// file is found, the console shows the name as UTF-8 (bytes as given, on POSIX systems), and the
// same-file guard holds for every spelling. On Windows (these tests run under wine) the names
// reach the programs through the UTF-16 command line.
#include "travix_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char Definitions[] = "acme = 555\nrouter = 5\nver = 2\nbld = 7\nsys.name = s, 1\n";
const char WithError[] = "acme = 555\nrouter = 5\nver = 2\nbld = 7\nSys.name = s, 1\n";

// A folder and a file name in each of several scripts, and one beyond the 16-bit range.
struct Names {
    const char* folder;
    const char* definition;
    const char* mib;
};

const Names Scripts[] = {
    {"日本語", "défs-日本.def", "出力.mib"},
    {"Άννα", "ορισμοί.def", "έξοδος.mib"},
    {"😀-folder", "😀.def", "mib-😀.txt"},
};

class FileNames : public testing::Test {
  protected:
    void SetUp() override {
        scratch = makeScratchDirectory();
        ASSERT_FALSE(scratch.empty());
    }
    void TearDown() override { removeTree(scratch); }

    // Makes the folder and the definition file; returns the file's name relative to scratch.
    std::string place(const Names& names, const char* content = Definitions) {
        EXPECT_TRUE(makeDirectory(scratch + "/" + names.folder)) << names.folder;
        const std::string definition = std::string(names.folder) + "/" + names.definition;
        writeFileBytes(scratch + "/" + definition, content);
        return definition;
    }

    std::string scratch;
};

TEST_F(FileNames, TravixConvertsAndShowsEveryName) {
    for (const Names& names : Scripts) {
        const std::string definition = place(names);
        const std::string mib = std::string(names.folder) + "/" + names.mib;
        const TravixRun run = runTravix({definition, mib}, scratch);
        EXPECT_NE(run.console.find("Lines processed: 1\r\n"), std::string::npos) << run.console;
        EXPECT_NE(run.console.find("Output filename: " + mib + "\r\n"), std::string::npos)
            << run.console;
        const std::string written = readFileBytes(scratch + "/" + mib);
        EXPECT_EQ(written.rfind(asMibOnDisk("--file: " + mib + "\n"), 0), 0u) << written;
        EXPECT_NE(written.find("sys-name OBJECT-TYPE"), std::string::npos) << mib;
    }
}

TEST_F(FileNames, AMissingFileIsNamedAsGiven) {
    for (const Names& names : Scripts) {
        const std::string missing = std::string(names.folder) + "/" + names.definition;
        const TravixRun run = runTravix({missing, names.mib}, scratch);
        EXPECT_NE(run.console.find("Can't open " + missing + " for reading\r\n"), std::string::npos)
            << run.console;
        const ProgramRun check = runProgram(CHECK_BINARY, {missing}, scratch);
        EXPECT_EQ(check.exitStatus, 2);
        EXPECT_EQ(check.err.rfind("travix-check: cannot open " + missing + ": ", 0), 0u)
            << check.err;
    }
}

TEST_F(FileNames, TheDefinitionFileIsRefusedAsOutputByEverySpelling) {
    for (const Names& names : Scripts) {
        const std::string definition = place(names);
        const std::string spellings[] = {
            definition, std::string(names.folder) + "/./" + names.definition, "./" + definition};
        for (const std::string& spelling : spellings) {
            const TravixRun run = runTravix({definition, spelling}, scratch);
            EXPECT_NE(run.console.find("Can't open " + spelling + " for writing\r\n"),
                      std::string::npos)
                << run.console;
            const ProgramRun dump = runProgram(DUMP_BINARY, {"-o", spelling, definition}, scratch);
            EXPECT_EQ(dump.exitStatus, 2) << spelling;
            EXPECT_EQ(readFileBytes(scratch + "/" + definition), Definitions) << spelling;
        }
        const std::string link = std::string(names.folder) + "/link-" + names.definition;
        if (makeHardLink(scratch + "/" + definition, scratch + "/" + link)) {
            const TravixRun run = runTravix({definition, link}, scratch);
            EXPECT_NE(run.console.find("Can't open " + link + " for writing\r\n"),
                      std::string::npos)
                << run.console;
            EXPECT_EQ(readFileBytes(scratch + "/" + definition), Definitions);
        }
    }
}

TEST_F(FileNames, CheckAndDumpReadAndWriteEveryName) {
    for (const Names& names : Scripts) {
        const std::string definition = place(names);
        const ProgramRun clean = runProgram(CHECK_BINARY, {definition}, scratch);
        EXPECT_EQ(clean.exitStatus, 0) << clean.out << clean.err;

        const std::string output = std::string(names.folder) + "/" + names.mib;
        const ProgramRun dump = runProgram(DUMP_BINARY, {"-o", output, definition}, scratch);
        EXPECT_EQ(dump.exitStatus, 0) << dump.err;
        EXPECT_NE(readFileBytes(scratch + "/" + output).find("sysName OBJECT-TYPE"),
                  std::string::npos)
            << output;

        // Findings name the file as given.
        writeFileBytes(scratch + "/" + definition, WithError);
        const ProgramRun findings = runProgram(CHECK_BINARY, {definition}, scratch);
        EXPECT_EQ(findings.exitStatus, 1);
        EXPECT_EQ(findings.out.rfind(definition + ":5:1: error: ", 0), 0u) << findings.out;
        const ProgramRun refused = runProgram(DUMP_BINARY, {definition}, scratch);
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_EQ(refused.err.rfind(definition + ":5:1: error: ", 0), 0u) << refused.err;
    }
}

// A definition file 300 characters deep: where paths that long are allowed (POSIX systems; on
// Windows with the manifest's longPathAware and the system's setting, as under wine), it converts.
TEST_F(FileNames, PathsPastTwoHundredSixtyCharacters) {
    std::string folder;
    for (int depth = 0; depth < 12; ++depth) {
        folder += (depth == 0 ? "" : "/") + std::string("level-") + std::to_string(depth) +
                  "-ψυχή-" + std::string(14, 'x');
        ASSERT_TRUE(makeDirectory(scratch + "/" + folder)) << folder;
    }
    const std::string definition = folder + "/long.def";
    ASSERT_GT((scratch + "/" + definition).size(), 300u);
    writeFileBytes(scratch + "/" + definition, Definitions);
    const std::string mib = scratch + "/" + folder + "/long.mib";
    const TravixRun run = runTravix({scratch + "/" + definition, mib}, scratch);
    EXPECT_NE(run.console.find("Lines processed: 1\r\n"), std::string::npos) << run.console;
    EXPECT_NE(readFileBytes(mib).find("sys-name OBJECT-TYPE"), std::string::npos);
    const ProgramRun check = runProgram(CHECK_BINARY, {scratch + "/" + definition}, scratch);
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
}

} // namespace
