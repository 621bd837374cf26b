// travix-dump's command line: usage errors, files it cannot read or write, and an output file that
// is written whole or not at all.
#include "travix_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char Clean[] = "acme = 555\nrouter = 5\nver = 2\nbld = 7\nsys.name = s, 1\n";
const char WithError[] = "acme = 555\nrouter = 5\nver = 2\nbld = 7\nSys.name = s, 1\n";
const char Usage[] =
    "Usage: travix-dump [-f FORMAT] [-o FILE] [-m NAME] [-p PREFIX] [options] FILE.def\n";

class DumpCommandLine : public testing::Test {
  protected:
    void SetUp() override {
        scratch = makeScratchDirectory();
        ASSERT_FALSE(scratch.empty());
        writeFileBytes(scratch + "/clean.def", Clean);
        writeFileBytes(scratch + "/error.def", WithError);
        writeFileBytes(scratch + "/-dash.def", Clean);
    }
    void TearDown() override { removeTree(scratch); }

    ProgramRun dump(const std::vector<std::string>& arguments) {
        return runProgram(DUMP_BINARY, arguments, scratch);
    }

    std::string scratch;
};

TEST_F(DumpCommandLine, UsageErrorsExitWithTwoAndWriteNothing) {
    struct Case {
        std::vector<std::string> arguments;
        const char* problem;
    } cases[] = {
        {{}, "no definition file given"},
        {{"clean.def", "other.def"}, "more than one definition file: 'other.def'"},
        {{"--strict", "clean.def"}, "unknown option '--strict'"},
        {{"-f", "xml", "clean.def"}, "unknown format 'xml' (see --help)"},
        {{"clean.def", "-f"}, "option '-f' needs a value"},
        {{"-m", "acme-mib", "clean.def"},
         "module name not allowed by SMIv2: it must start with an upper-case letter"},
        {{"-m", "ACME--MIB", "clean.def"},
         "module name not allowed by SMIv2: a hyphen may not end it or follow another"},
        {{"-p", "Zv", "clean.def"},
         "prefix 'Zv' must be a lower-case letter, then letters and digits, at most 63 "
         "characters (a descriptor is the prefix and a name, 64 at most)"},
        {{"-p", "z-v", "clean.def"},
         "prefix 'z-v' must be a lower-case letter, then letters and digits, at most 63 "
         "characters (a descriptor is the prefix and a name, 64 at most)"},
        // One error at the option, not one for every record the prefix makes too long.
        {{"-p", std::string(64, 'z'), "clean.def"},
         "prefix 'zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz' must be a "
         "lower-case letter, then letters and digits, at most 63 characters (a descriptor is "
         "the prefix and a name, 64 at most)"},
        // Names every MIB compiler stops at, or takes for a module of its own.
        {{"-m", "END", "clean.def"},
         "module name 'END' is a keyword of MIB modules: every MIB compiler stops at the "
         "module's first line; choose a name that ends in -MIB"},
        {{"-m", "SNMPv2-SMI", "clean.def"},
         "module name 'SNMPv2-SMI' is the name of a standard module (shipped with libsmi, "
         "npm's net-snmp, pysmi and pysnmp): the tools would take one for the other; choose a "
         "name of your own that ends in -MIB"},
        {{"-m", "ZORVEN", "clean.def"},
         "module name 'ZORVEN' does not end in -MIB: smilint warns \"module name should match "
         "`*-MIB'\"; add -MIB"},
        // Texts as long as the tools read them whole, and not empty.
        {{"--organization=", "clean.def"},
         "--organization is empty: smilint warns of a zero-length text; give a text or leave "
         "the option out"},
        {{"--organization", std::string(128, 'o'), "clean.def"},
         "--organization is 128 characters: net-snmp reads at most 127 (\"string too long\"); "
         "shorten it"},
        {{"--description", std::string(4096, 'd'), "clean.def"},
         "--description is 4096 characters: net-snmp reads at most 4095 (\"string too "
         "long\"); shorten it"},
        {{"--contact", "say \"hi\"", "clean.def"}, "texts must be printable ASCII without '\"'"},
        {{"--conformance-arc", "-1", "clean.def"},
         "conformance arc '-1' must be a number from 0 to 2147483647"},
        {{"--conformance-arc=2147483648", "clean.def"},
         "conformance arc '2147483648' must be a number from 0 to 2147483647"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = dump(c.arguments);
        EXPECT_EQ(run.out, "") << c.problem;
        EXPECT_EQ(run.err, asMibOnDisk(std::string("travix-dump: ") + c.problem + "\n" + Usage))
            << c.problem;
        EXPECT_EQ(run.exitStatus, 2) << c.problem;
    }
}

// The prefixes at the edges of what is allowed: a lower-case first letter, then letters of either
// case and digits, each range to its last character.
TEST_F(DumpCommandLine, PrefixesAtTheEdgesAreAccepted) {
    for (const char* prefix : {"a", "z", "zA", "zZ", "a0", "z9", "aZ9zA0"}) {
        const ProgramRun run = dump({"-f", "identifiers", "-p", prefix, "clean.def"});
        EXPECT_EQ(run.exitStatus, 0) << prefix << ": " << run.err;
        EXPECT_EQ(run.err, "") << prefix;
        EXPECT_NE(run.out.find(std::string(" ") + prefix + "SysName "), std::string::npos)
            << prefix << ": " << run.out;
    }
}

// SOURCE_DATE_EPOCH dates the module when set. A value that is not a number of seconds is
// trouble: no module, not one dated from nothing.
TEST_F(DumpCommandLine, ASourceDateEpochThatIsNoNumberIsTrouble) {
    const char* const set = std::getenv("SOURCE_DATE_EPOCH");
    const std::string before = set != nullptr ? set : "";
    for (const char* epoch : {"abc", "", "12a", "-1", " 1765584000"}) {
        if (!setEnvironmentVariable("SOURCE_DATE_EPOCH", epoch)) {
            std::printf("skipped SOURCE_DATE_EPOCH='%s': this platform cannot hold it\n", epoch);
            continue;
        }
        const ProgramRun run = dump({"clean.def"});
        EXPECT_EQ(run.exitStatus, 2) << "'" << epoch << "'";
        EXPECT_EQ(run.out, "") << "'" << epoch << "'";
        EXPECT_NE(run.err.find("SOURCE_DATE_EPOCH"), std::string::npos) << run.err;
        const ProgramRun toFile = dump({"-o", "dated.mib", "clean.def"});
        EXPECT_EQ(toFile.exitStatus, 2) << "'" << epoch << "'";
        EXPECT_FALSE(fileExists(scratch + "/dated.mib")) << "'" << epoch << "'";
        EXPECT_FALSE(fileExists(scratch + "/dated.mib.partial")) << "'" << epoch << "'";
    }
    setEnvironmentVariable("SOURCE_DATE_EPOCH", set != nullptr ? before.c_str() : nullptr);
}

TEST_F(DumpCommandLine, OptionValuesInEveryForm) {
    const ProgramRun separate = dump({"-f", "identifiers", "--module", "X-MIB", "clean.def"});
    const ProgramRun joined = dump({"-fidentifiers", "--module=X-MIB", "clean.def"});
    const ProgramRun caseless = dump({"--format", "IDENTIFIERS", "-mX-MIB", "clean.def"});
    EXPECT_EQ(separate.exitStatus, 0);
    EXPECT_NE(separate.out.find("X-MIB sysName"), std::string::npos) << separate.out;
    EXPECT_EQ(joined.out, separate.out);
    EXPECT_EQ(caseless.out, separate.out);
    // "--" ends the options: a file may start with '-'.
    EXPECT_EQ(dump({"-f", "identifiers", "-m", "X-MIB", "--", "-dash.def"}).out, separate.out);
}

TEST_F(DumpCommandLine, HelpListsEveryFormatAndVersionNamesTheProgram) {
    const ProgramRun help = dump({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.out.rfind(asMibOnDisk(Usage), 0), 0u) << help.out;
    for (const char* format : {"smiv2", "identifiers", "tree", "json"})
        EXPECT_NE(help.out.find(std::string("\n  ") + format + " "), std::string::npos) << format;
    EXPECT_EQ(dump({"-h"}).out, help.out);
    const ProgramRun version = dump({"--version"});
    EXPECT_EQ(version.out, asMibOnDisk("travix-dump 2.10\n"));
    EXPECT_EQ(version.exitStatus, 0);
}

TEST_F(DumpCommandLine, AFileThatCannotBeReadIsTrouble) {
    const ProgramRun missing = dump({"missing.def"});
    EXPECT_EQ(missing.err,
              asMibOnDisk("travix-dump: cannot open missing.def: No such file or directory\n"));
    EXPECT_EQ(missing.exitStatus, 2);
    if (directoriesOpenAsFiles()) {
        makeDirectory(scratch + "/folder.def");
        const ProgramRun folder = dump({"folder.def"});
        EXPECT_EQ(folder.exitStatus, 2);
        EXPECT_EQ(folder.err.rfind("travix-dump: cannot read folder.def: ", 0), 0u) << folder.err;
    }
}

TEST_F(DumpCommandLine, OutputFileIsWrittenWholeOrLeftAsItWas) {
    const ProgramRun written = dump({"-o", "out.mib", "clean.def"});
    EXPECT_EQ(written.exitStatus, 0);
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(readFileBytes(scratch + "/out.mib"), dump({"clean.def"}).out);

    // A refused file leaves the module written before as it was.
    const std::string before = readFileBytes(scratch + "/out.mib");
    const ProgramRun refused = dump({"-o", "out.mib", "error.def"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(readFileBytes(scratch + "/out.mib"), before);

    // Into a folder that does not exist: nothing is left behind.
    const ProgramRun nowhere = dump({"-o", "no-folder/out.mib", "clean.def"});
    EXPECT_EQ(nowhere.exitStatus, 2);
    EXPECT_EQ(nowhere.err.rfind("travix-dump: cannot write no-folder/out.mib.partial: ", 0), 0u)
        << nowhere.err;
    EXPECT_FALSE(fileExists(scratch + "/no-folder"));

    if (const char* full = alwaysFullDevice()) {
        const ProgramRun onFull = dump({"-o", full, "clean.def"});
        EXPECT_EQ(onFull.exitStatus, 2) << onFull.err;
    }
}

TEST_F(DumpCommandLine, TheDefinitionFileIsNeverTheOutput) {
    const ProgramRun same = dump({"-o", "clean.def", "clean.def"});
    EXPECT_EQ(same.exitStatus, 2);
    EXPECT_EQ(same.err, asMibOnDisk("travix-dump: clean.def is the definition file itself; it "
                                    "is not overwritten\n"));
    EXPECT_EQ(readFileBytes(scratch + "/clean.def"), Clean);
    if (makeHardLink(scratch + "/clean.def", scratch + "/link.def")) {
        EXPECT_EQ(dump({"-o", "link.def", "clean.def"}).exitStatus, 2);
        EXPECT_EQ(readFileBytes(scratch + "/clean.def"), Clean);
    }
}

} // namespace
