// travix-dump's command line: usage errors, files it cannot read or write, and an output file that
// is written whole or not at all.
#include "travix_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Its one descriptor is no standard module's (sysName would draw standard-descriptor's warning).
const char Clean[] = "acme = 555\nrouter = 5\nver = 2\nbld = 7\nsys.host_name = s, 1\n";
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
        std::string problem;
    } cases[] = {
        {{}, "no definition file given"},
        {{"clean.def", "other.def"}, "more than one definition file: 'other.def'"},
        {{"--strict", "clean.def"}, "unknown option '--strict'"},
        // A long argument is told whole, the message's end too.
        {{"-f", std::string(300, 'x'), "clean.def"},
         "unknown format '" + std::string(300, 'x') + "' (see --help)"},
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
        EXPECT_NE(run.out.find(std::string(" ") + prefix + "SysHostName "), std::string::npos)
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

// A date to come is refused, not moved to the moment of the run: the one who set it means
// reproducible output.
TEST_F(DumpCommandLine, ASourceDateEpochToComeIsTrouble) {
    const char* const set = std::getenv("SOURCE_DATE_EPOCH");
    const std::string before = set != nullptr ? set : "";
    if (!setEnvironmentVariable("SOURCE_DATE_EPOCH", "99999999999")) {
        std::printf("skipped: this platform cannot hold SOURCE_DATE_EPOCH\n");
        return;
    }
    const ProgramRun run = dump({"clean.def"});
    setEnvironmentVariable("SOURCE_DATE_EPOCH", set != nullptr ? before.c_str() : nullptr);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, asMibOnDisk("travix-dump: SOURCE_DATE_EPOCH '99999999999' is in the future: "
                                   "smilint warns of a LAST-UPDATED to come; give a time that has "
                                   "passed\n"));
}

TEST_F(DumpCommandLine, OptionValuesInEveryForm) {
    const ProgramRun separate = dump({"-f", "identifiers", "--module", "X-MIB", "clean.def"});
    const ProgramRun joined = dump({"-fidentifiers", "--module=X-MIB", "clean.def"});
    const ProgramRun caseless = dump({"--format", "IDENTIFIERS", "-mX-MIB", "clean.def"});
    EXPECT_EQ(separate.exitStatus, 0);
    EXPECT_NE(separate.out.find("X-MIB sysHostName"), std::string::npos) << separate.out;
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
    EXPECT_EQ(nowhere.err.rfind("travix-dump: cannot write no-folder/out.mib: ", 0), 0u)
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

// Standard input is read through the same guard: by name, through a link, or as /dev/stdin.
TEST_F(DumpCommandLine, TheGuardHoldsForEveryNameOfTheDefinitionFile) {
    const std::string refusal = " is the definition file itself; it is not overwritten\n";
    const std::string input = scratch + "/clean.def";
    struct Case {
        std::vector<std::string> arguments;
        std::string definitions; // standard input, or none
    } cases[] = {
        {{"-o", "clean.def", "-"}, input},
        {{"-o", "linked.def", "clean.def"}, ""},
        {{"-o", "linked.def", "-"}, input},
        {{"-o", "/dev/stdin", "-"}, input},
    };
    const bool linked = makeSymlink("clean.def", scratch + "/linked.def");
    const std::vector<std::string> files = folderEntries(scratch, true);
    for (const Case& c : cases) {
        const std::string& target = c.arguments[1];
        if ((target == "linked.def" && !linked) || (target == "/dev/stdin" && !fileExists(target)))
            continue;
        const ProgramRun run =
            runProgram(DUMP_BINARY, c.arguments, scratch, Redirection{c.definitions, "", false, 0});
        EXPECT_EQ(run.exitStatus, 2) << target;
        EXPECT_EQ(run.err, asMibOnDisk("travix-dump: " + target + refusal)) << target;
        EXPECT_EQ(run.out, "") << target;
        EXPECT_EQ(readFileBytes(input), Clean) << target;
        EXPECT_EQ(folderEntries(scratch, true), files) << target;
    }
}

// "-" is standard input and, for -o, standard output; "./-" is a file of that name.
TEST_F(DumpCommandLine, DashIsStandardInputAndOutput) {
    const std::string module = dump({"clean.def"}).out;
    ASSERT_FALSE(module.empty());
    const ProgramRun piped =
        runProgram(DUMP_BINARY, {"-"}, scratch, Redirection{scratch + "/clean.def", "", false, 0});
    EXPECT_EQ(piped.exitStatus, 0) << piped.err;
    EXPECT_EQ(piped.out, module);
    const ProgramRun refused =
        runProgram(DUMP_BINARY, {"-"}, scratch, Redirection{scratch + "/error.def", "", false, 0});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.err.rfind("<stdin>:5:1: error: ", 0), 0u) << refused.err;

    const ProgramRun toOutput = dump({"-o", "-", "clean.def"});
    EXPECT_EQ(toOutput.exitStatus, 0) << toOutput.err;
    EXPECT_EQ(toOutput.out, module);
    EXPECT_FALSE(fileExists(scratch + "/-"));

    const ProgramRun toFile = dump({"-o", "./-", "clean.def"});
    EXPECT_EQ(toFile.exitStatus, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(readFileBytes(scratch + "/-"), module);
    writeFileBytes(scratch + "/-", WithError);
    const ProgramRun fromFile = dump({"--", "./-"});
    EXPECT_EQ(fromFile.exitStatus, 1);
    EXPECT_EQ(fromFile.err.rfind("./-:5:1: error: ", 0), 0u) << fromFile.err;
}

// What lies beside the target, under any name, is neither removed, read, written nor followed.
TEST_F(DumpCommandLine, NothingBesideTheTargetIsTouched) {
    const std::string module = dump({"clean.def"}).out;
    writeFileBytes(scratch + "/mib.partial", Clean);
    writeFileBytes(scratch + "/out.txt.partial", "precious\n");
    writeFileBytes(scratch + "/victim.txt", "victim\n");
    const bool planted = makeSymlink("victim.txt", scratch + "/out.mib.partial");
    const std::vector<std::string> before = folderEntries(scratch, true);
    struct Case {
        const char* target;
        const char* definitions;
    } cases[] = {
        {"mib", "mib.partial"}, // the definition file has the old side file's name
        {"out.txt", "clean.def"},
        {"out.mib", "clean.def"}, // a link where the side file was written, planted in /tmp
    };
    std::vector<std::string> after = before;
    for (const Case& c : cases) {
        const ProgramRun run = dump({"-o", c.target, c.definitions});
        EXPECT_EQ(run.exitStatus, 0) << c.target << ": " << run.err;
        EXPECT_EQ(readFileBytes(scratch + "/" + c.target), module) << c.target;
        after.push_back(c.target);
    }
    std::sort(after.begin(), after.end());
    EXPECT_EQ(folderEntries(scratch, true), after);
    EXPECT_EQ(readFileBytes(scratch + "/mib.partial"), Clean);
    EXPECT_EQ(readFileBytes(scratch + "/out.txt.partial"), "precious\n");
    EXPECT_EQ(readFileBytes(scratch + "/victim.txt"), "victim\n");
    if (planted) {
        EXPECT_TRUE(std::filesystem::is_symlink(scratch + "/out.mib.partial"));
    }
}

// Standard output is written where it is, whatever names it: never truncated again by a second
// open, never renamed over.
TEST_F(DumpCommandLine, StandardOutputIsWrittenWhereItIs) {
    const std::string module = dump({"clean.def"}).out;
    const std::string captured = scratch + "/captured.txt";
    const bool throughProc =
        fileExists("/proc/self/fd/1") && makeSymlink("/proc/self/fd/1", scratch + "/to-stdout");
    const bool toNull = fileExists("/dev/null") && makeSymlink("/dev/null", scratch + "/null.mib");
    struct Case {
        const char* target;
        bool append; // standard output opened to append to what the file holds
        bool runs;
    } cases[] = {
        {"-", false, true},
        {"to-stdout", false, throughProc}, // a link to standard output
        {"captured.txt", true, true},      // the very file standard output is redirected to
        {"null.mib", false, toNull},       // a link to a device
    };
    for (const Case& c : cases) {
        if (!c.runs)
            continue;
        writeFileBytes(captured, "before\n");
        const ProgramRun run = runProgram(DUMP_BINARY, {"-o", c.target, "clean.def"}, scratch,
                                          Redirection{"", captured, c.append, 0});
        EXPECT_EQ(run.exitStatus, 0) << c.target << ": " << run.err;
        const bool toDevice = std::string(c.target) == "null.mib";
        EXPECT_EQ(readFileBytes(captured), toDevice ? "" : (c.append ? "before\n" : "") + module)
            << c.target;
    }
    // The links are links still.
    for (const char* link : {"to-stdout", "null.mib"}) {
        if (fileExists(scratch + "/" + link)) {
            EXPECT_TRUE(std::filesystem::is_symlink(scratch + "/" + link)) << link;
        }
    }
    EXPECT_FALSE(fileExists(scratch + "/-"));
}

// As root, a fault here would put a file in the place of /dev/stdout itself.
TEST_F(DumpCommandLine, DevStdoutIsStandardOutput) {
    if (!permissionsBindThisUser() || !fileExists("/dev/stdout"))
        GTEST_SKIP() << "root (a fault would replace /dev/stdout), or no /dev/stdout";
    const std::string captured = scratch + "/captured.txt";
    const ProgramRun run = runProgram(DUMP_BINARY, {"-o", "/dev/stdout", "clean.def"}, scratch,
                                      Redirection{"", captured, false, 0});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readFileBytes(captured), dump({"clean.def"}).out);
}

// The new file takes the target's permissions and the place of the file a link names; a name as
// long as the system allows has room for it.
TEST_F(DumpCommandLine, ReplacingKeepsPermissionsLinksAndLongNames) {
    const std::string module = dump({"clean.def"}).out;
    std::vector<std::string> made;
    for (unsigned mode : {0600u, 0640u, 0664u}) {
        const std::string name = "mode-" + std::to_string(mode) + ".mib";
        writeFileBytes(scratch + "/" + name, "old\n");
        if (!setPermissions(scratch + "/" + name, mode) ||
            filePermissions(scratch + "/" + name) != static_cast<int>(mode))
            continue;
        EXPECT_EQ(dump({"-o", name, "clean.def"}).exitStatus, 0) << name;
        EXPECT_EQ(readFileBytes(scratch + "/" + name), module) << name;
        EXPECT_EQ(filePermissions(scratch + "/" + name), static_cast<int>(mode)) << name;
    }
    // A new file: what a plain create gives under the umask.
    writeFileBytes(scratch + "/plain.txt", "");
    EXPECT_EQ(dump({"-o", "new.mib", "clean.def"}).exitStatus, 0);
    EXPECT_EQ(filePermissions(scratch + "/new.mib"), filePermissions(scratch + "/plain.txt"));

    writeFileBytes(scratch + "/target.mib", "old\n");
    if (makeSymlink("target.mib", scratch + "/link.mib")) {
        setPermissions(scratch + "/target.mib", 0600);
        EXPECT_EQ(dump({"-o", "link.mib", "clean.def"}).exitStatus, 0);
        EXPECT_EQ(readFileBytes(scratch + "/target.mib"), module);
        EXPECT_TRUE(std::filesystem::is_symlink(scratch + "/link.mib"));
        if (filePermissions(scratch + "/target.mib") >= 0) {
            EXPECT_EQ(filePermissions(scratch + "/target.mib"), 0600);
        }
    }

    const std::string longName = std::string(246, 'n') + ".mib";
    writeFileBytes(scratch + "/" + longName, "");
    if (fileExists(scratch + "/" + longName)) {
        const ProgramRun run = dump({"-o", longName, "clean.def"});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(readFileBytes(scratch + "/" + longName), module);
    }
    for (const std::string& entry : folderEntries(scratch, true))
        EXPECT_NE(entry[0], '.') << "left behind: " << entry;
}

// A write that fails leaves the target as it was and nothing beside it.
TEST_F(DumpCommandLine, AFailedWriteRemovesTheNewFile) {
    if (!fileSizesCanBeLimited())
        GTEST_SKIP() << "this platform cannot make a write fail for a file's size";
    // A module of some 200 KB, past the limit; valgrind's own log, if any, stays below it.
    std::string many = "acme = 555\nrouter = 5\nver = 2\nbld = 7\n";
    for (int i = 1; i <= 1000; ++i)
        many += "sys.n" + std::to_string(i) + " = s, " + std::to_string(i) + "\n";
    writeFileBytes(scratch + "/many.def", many);
    writeFileBytes(scratch + "/out.mib", "old\n");
    const std::vector<std::string> before = folderEntries(scratch, true);
    const ProgramRun run = runProgram(DUMP_BINARY, {"-o", "out.mib", "many.def"}, scratch,
                                      Redirection{"", "", false, 65536});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err.rfind("travix-dump: cannot write out.mib: ", 0), 0u) << run.err;
    EXPECT_EQ(readFileBytes(scratch + "/out.mib"), "old\n");
    EXPECT_EQ(folderEntries(scratch, true), before);
}

// Whether the new file of "-o big.mib" has been made, under its hidden, unique name.
bool newFileMade(const std::string& folder) {
    for (const std::string& entry : folderEntries(folder, true))
        if (entry.rfind(".big.mib.", 0) == 0)
            return true;
    return false;
}

// A signal while a large module is written removes the new file; SIGKILL, which cannot be caught,
// leaves it under its unique name, and the target as it was.
TEST_F(DumpCommandLine, AnEndingSignalLeavesTheTargetAsItWas) {
    const std::vector<std::string> signals = endingSignals();
    if (signals.empty())
        GTEST_SKIP() << "this platform gives the tests no signals to send";
    if (underValgrind())
        GTEST_SKIP() << "under valgrind, which a signal would stop before its summary";
    std::string big = "acme = 555\nrouter = 5\nver = 2\nbld = 7\n";
    for (int i = 1; i <= 300000; ++i)
        big += "sys.n" + std::to_string(i) + " = s, " + std::to_string(i) + "\n";
    writeFileBytes(scratch + "/big.def", big);
    for (const std::string& signal : signals) {
        writeFileBytes(scratch + "/big.mib", "old\n");
        const std::vector<std::string> before = folderEntries(scratch, true);
        EXPECT_TRUE(interruptProgram(DUMP_BINARY, {"-o", "big.mib", "big.def"}, scratch,
                                     newFileMade, signal))
            << signal;
        // Not EXPECT_EQ: a failure would print the whole module of 70 MB.
        EXPECT_TRUE(readFileBytes(scratch + "/big.mib") == "old\n") << signal;
        if (signal != "SIGKILL") {
            EXPECT_EQ(folderEntries(scratch, true), before) << signal;
            continue;
        }
        EXPECT_TRUE(newFileMade(scratch)) << signal;
        EXPECT_EQ(folderEntries(scratch, true).size(), before.size() + 1) << signal;
        for (const std::string& entry : folderEntries(scratch, true))
            if (entry.rfind(".big.mib.", 0) == 0)
                removeTree(scratch + "/" + entry);
    }
}

} // namespace
