// travix-check's command line: options, several files, files it cannot read, and exit statuses.
#include "travix_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char Clean[] = "acme = 555\nrouter = 5\nver = 2\nbld = 7\nsys.name = s, 1\n";
const char WarningOnly[] = "acme = 555\nrouter = 5\nver = 2\nbld = 7\nsys.up = q, 1\n";
const char WithError[] = "acme = 555\nrouter = 5\nver = 2\nbld = 7\nSys.name = s, 1\n";

const char UpTimeWarning[] =
    "warning.def:5:10: warning: letter 'q' gives SYNTAX COUNTER64 in travix's MIB, a type SMI "
    "spells Counter64: net-snmp, libsmi and npm load object 'sys-up' without a type; the strict "
    "module travix-dump writes types it as Counter64 [counter64]\n"
    "sys.up = q, 1\n"
    "         ^\n";
// The upper-case 'S' is the first character of its line, so the column is 1 and the caret line
// holds no spaces.
const char UpperCaseError[] =
    "error.def:5:1: error: node 'Sys' starts with an upper-case letter: libsmi drops it and pysmi "
    "refuses the module; start the path with a lower-case letter [upper-case-start]\n"
    "Sys.name = s, 1\n"
    "^\n";
// --help output must start with this text, and every argument error on stderr is followed by it.
const char Usage[] =
    "Usage: travix-check [--werror] [--baseline OLD] [--format=text|json|sarif]\n"
    "                    [--color=auto|always|never] [--disable=CHECK,...] [--max-findings=N]\n"
    "                    FILE...\n";
// trailing.def is Clean with one more newline, so its sixth line is empty; that line gives this
// note, which leaves the exit status at 0 even under --werror.
const char TrailingNote[] = "trailing.def:6:1: note: travix stops at this line without '=', but "
                            "no record follows it: nothing is lost\n";

// Every test gets a fresh scratch directory holding the definition files. Each run is given
// scratch and names its files by bare name, so the runs take them from there and report them by
// those names.
class CommandLine : public testing::Test {
  protected:
    void SetUp() override {
        // makeScratchDirectory gives an empty string when it fails; the fatal assertion in SetUp
        // keeps the test body from running on no directory.
        scratch = makeScratchDirectory();
        ASSERT_FALSE(scratch.empty());
        writeFileBytes(scratch + "/clean.def", Clean);
        writeFileBytes(scratch + "/warning.def", WarningOnly);
        writeFileBytes(scratch + "/error.def", WithError);
        // The leading dash would make this name read as an option; the "-- ends the options" case
        // needs it.
        writeFileBytes(scratch + "/-dash.def", Clean);
        writeFileBytes(scratch + "/trailing.def", std::string(Clean) + "\n");
        // A directory under a file's name, for AFolderIsTrouble.
        makeDirectory(scratch + "/folder.def");
    }
    void TearDown() override { removeTree(scratch); }

    // Held without a trailing slash: every file is added as "/name".
    std::string scratch;
};

TEST_F(CommandLine, HelpByEitherName) {
    const ProgramRun help = runProgram(CHECK_BINARY, {"--help"}, scratch);
    EXPECT_EQ(help.exitStatus, 0);
    // rfind with position 0 only matches at the start, so this checks that the output begins with
    // the usage text. asMibOnDisk gives the expected text the line ends the program's text streams
    // write.
    EXPECT_EQ(help.out.rfind(asMibOnDisk(Usage), 0), 0u) << help.out;
    // -h is the help, not a file named -h.
    const ProgramRun shortName = runProgram(CHECK_BINARY, {"-h"}, scratch);
    // -h must give the same bytes as --help, not a "cannot open" error for a file named -h.
    EXPECT_EQ(shortName.out, help.out);
    EXPECT_EQ(shortName.err, "");
    EXPECT_EQ(shortName.exitStatus, 0);
}

// Each case runs travix-check once and compares both streams whole and the exit status. The cases
// show the three statuses: 0 for a pass, 1 when findings fail the run, and 2 for trouble such as a
// bad argument or an unopenable file.
TEST_F(CommandLine, ExitStatusAndOutputs) {
    // about names the case in every failure message; out, err and status are compared exactly.
    struct Case {
        const char* about;
        std::vector<std::string> arguments;
        std::string out;
        std::string err;
        int status;
    } cases[] = {
        {"a clean file", {"clean.def"}, "", "", 0},
        {"warnings alone pass", {"warning.def"}, UpTimeWarning, "", 0},
        {"--werror fails on warnings", {"--werror", "warning.def"}, UpTimeWarning, "", 1},
        {"an error fails", {"error.def"}, UpperCaseError, "", 1},
        {"a line that stops travix after the last record is a note, even with --werror",
         {"--werror", "trailing.def"},
         TrailingNote,
         "",
         0},
        {"every file is checked, in order",
         {"error.def", "clean.def", "warning.def"},
         std::string(UpperCaseError) + UpTimeWarning,
         "",
         1},
        {"options may follow files", {"warning.def", "--werror"}, UpTimeWarning, "", 1},
        {"-- ends the options", {"--", "-dash.def"}, "", "", 0},
        {"a missing file is trouble, the others are still checked",
         {"missing.def", "error.def"},
         UpperCaseError,
         "travix-check: cannot open missing.def: No such file or directory\n",
         2},
        {"no file", {}, "", std::string("travix-check: no definition file given\n") + Usage, 2},
        {"an unknown option",
         {"--strict", "clean.def"},
         "",
         std::string("travix-check: unknown option '--strict'\n") + Usage,
         2},
        {"a long argument is told whole",
         {"--disable=" + std::string(300, 'x'), "clean.def"},
         "",
         "travix-check: no check named '" + std::string(300, 'x') + "' (see --help)\n" + Usage,
         2},
        {"--version", {"--version"}, "travix-check 2.10\n", "", 0},
    };
    for (const Case& c : cases) {
        // Each run starts from the files SetUp wrote, so cases cannot affect one another.
        const ProgramRun run = runProgram(CHECK_BINARY, c.arguments, scratch);
        // Both outputs are text streams: on Windows each line ends in CR LF.
        EXPECT_EQ(run.out, asMibOnDisk(c.out)) << c.about;
        EXPECT_EQ(run.err, asMibOnDisk(c.err)) << c.about;
        // A missing file sets 2 even though error.def also gives an error: trouble outranks
        // findings.
        EXPECT_EQ(run.exitStatus, c.status) << c.about;
    }
}

// A directory opens on some systems and fails at its first read; elsewhere it does not open.
TEST_F(CommandLine, AFolderIsTrouble) {
    // clean.def follows the directory, so an empty stdout means it was checked without findings.
    // The directory alone still makes the status 2.
    const ProgramRun run = runProgram(CHECK_BINARY, {"folder.def", "clean.def"}, scratch);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.exitStatus, 2);
    // Only a prefix is compared. The second message stops where the system's own error text
    // begins, and that text differs between systems.
    const std::string expected = directoriesOpenAsFiles()
                                     ? "travix-check: cannot read folder.def: Is a directory\n"
                                     : "travix-check: cannot open folder.def: ";
    // compare at position 0 for the expected length is 0 only when run.err begins with the
    // expected text.
    EXPECT_EQ(run.err.compare(0, asMibOnDisk(expected).size(), asMibOnDisk(expected)), 0)
        << run.err;
}

TEST_F(CommandLine, HelpNamesEveryOptionAndTheExitStatuses) {
    // A file given along with --help is not checked: error.def would otherwise give status 1 and a
    // finding.
    const ProgramRun run = runProgram(CHECK_BINARY, {"--help", "error.def"}, scratch);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.compare(0, asMibOnDisk(Usage).size(), asMibOnDisk(Usage)), 0) << run.out;
    // Each of these texts must appear anywhere in the help, including the line that explains the
    // exit statuses.
    for (const char* named : {"--werror", "--help", "--version", "Exit status: 0"})
        EXPECT_NE(run.out.find(named), std::string::npos) << named;
}

// --baseline-annotations is the release's annotations file, held to the one given now: without
// both, or unreadable, no file is checked against nothing.
TEST_F(CommandLine, BaselineAnnotationsNeedTheirFiles) {
    // now.toml is a valid annotations file. broken.toml's table header lacks its closing bracket,
    // so it fails to parse.
    writeFileBytes(scratch + "/now.toml", "[objects.\"sys.name\"]\naccess = \"read-only\"\n");
    writeFileBytes(scratch + "/broken.toml", "[objects.\"sys.name\"\n");
    // Both cases with a missing companion option expect this whole message. Only the start of
    // stderr is matched, so text after it is free.
    const std::string needs =
        "travix-check: --baseline-annotations goes with --baseline and --annotations: it is the "
        "released annotations file, held to the one given now\n";
    struct Case {
        const char* about;
        std::vector<std::string> arguments;
        std::string errStart;
    } cases[] = {
        {"without --baseline",
         {"--annotations=now.toml", "--baseline-annotations=now.toml", "clean.def"},
         needs},
        {"without --annotations",
         {"--baseline=clean.def", "--baseline-annotations=now.toml", "clean.def"},
         needs},
        {"a released file that is missing",
         {"--baseline=clean.def", "--annotations=now.toml", "--baseline-annotations=gone.toml",
          "clean.def"},
         "travix-check: cannot read gone.toml: "},
        {"a released file that is not TOML",
         {"--baseline=clean.def", "--annotations=now.toml", "--baseline-annotations=broken.toml",
          "clean.def"},
         "travix-check: broken.toml is not TOML: "},
    };
    // Every case here is trouble: status 2 and nothing on stdout, so no file is checked.
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(CHECK_BINARY, c.arguments, scratch);
        EXPECT_EQ(run.exitStatus, 2) << c.about;
        EXPECT_EQ(run.out, "") << c.about;
        EXPECT_EQ(run.err.rfind(asMibOnDisk(c.errStart), 0), 0u) << c.about << ": " << run.err;
    }
    // The same file on both sides changes nothing.
    const ProgramRun same = runProgram(CHECK_BINARY,
                                       {"--baseline=clean.def", "--annotations=now.toml",
                                        "--baseline-annotations=now.toml", "clean.def"},
                                       scratch);
    // Identical released and current annotations add no findings, and clean.def gives none, so the
    // status is 0.
    EXPECT_EQ(same.exitStatus, 0) << same.out << same.err;
}

// --baseline: released OIDs keep their meaning. Each case is a change to the released file.
TEST_F(CommandLine, BaselineGuardsReleasedOids) {
    const std::string header = "acme = 555\nrouter = 5\nver = 2\nbld = 7\n";
    // Three records under ident and one under fan; each case below is an edit of this list.
    const std::string released =
        header + "ident.model = s, 1\nident.serial = s, 2\nident.vendor = s, 3\nfan.count = i, 1\n";
    writeFileBytes(scratch + "/released.def", released);
    // runTravix writes released.mib from released.def, the second form of the same release for the
    // loop below.
    ASSERT_EQ(runTravix({"released.def", "released.mib"}, scratch).exitStatus, 0);
    struct Case {
        const char* about;
        std::string definitions;
        std::vector<std::string> checks; // the checks of the findings, in order
        // 1 when a finding fails the run; oid-renamed and counter64 findings alone leave it at 0.
        int status;
    } cases[] = {
        {"appended records and a new subtree keep every OID",
         header + "ident.model = s, 1\nident.serial = s, 2\nident.vendor = s, 3\nident.up = q, 4\n"
                  "fan.count = i, 1\nfan.rpm = i, 2\npsu.volts = i, 1\n",
         {"counter64"},
         0},
        {"a record inserted moves the ones after it: one cause, one finding",
         header + "ident.model = s, 1\nident.host = s, 4\nident.serial = s, 2\n"
                  "ident.vendor = s, 3\nfan.count = i, 1\n",
         {"oid-reused"},
         1},
        {"a subtree inserted moves every record after it: still one finding",
         header + "ident.model = s, 1\nident.serial = s, 2\nident.vendor = s, 3\n"
                  "psu.volts = i, 1\npsu.amps = i, 2\nfan.count = i, 1\n",
         {"oid-reused"},
         1},
        {"two runs inserted apart are two causes",
         header + "ident.model = s, 1\nident.host = s, 1\nident.serial = s, 2\n"
                  "ident.vendor = s, 3\nfan.speed = i, 1\nfan.count = i, 1\n",
         {"oid-reused", "oid-reused"},
         1},
        {"a record renamed at its OID: lookups by name break, values do not",
         header + "ident.model = s, 1\nident.serial = s, 2\nident.maker = s, 3\n"
                  "fan.count = i, 1\n",
         {"oid-renamed"},
         0},
        {"a node renamed renames what is under it: one warning",
         header + "ident.model = s, 1\nident.serial = s, 2\nident.vendor = s, 3\n"
                  "cooling.count = i, 1\n",
         {"oid-renamed"},
         0},
        {"a record deleted gives its OID to the next",
         header + "ident.model = s, 1\nident.vendor = s, 3\nfan.count = i, 1\n",
         {"oid-reused", "oid-changed"},
         1},
        {"the last record of a subtree deleted leaves its OID empty",
         header + "ident.model = s, 1\nident.serial = s, 2\nfan.count = i, 1\n",
         {"oid-removed"},
         1},
        {"a mistyped letter drops the record, and the next takes its OID",
         header + "ident.model = s, 1\nident.serial = S, 2\nident.vendor = s, 3\n"
                  "fan.count = i, 1\n",
         {"unknown-type", "oid-reused", "oid-changed"},
         1},
        {"a new build compares below the build node",
         "acme = 555\nrouter = 5\nver = 2\nbld8 = 8\n" + released.substr(header.size()) +
             "fan.rpm = i, 2\n",
         {},
         0},
    };
    // travix-dump writes the strict module form of the release; the loop needs this file.
    const ProgramRun strict =
        runProgram(DUMP_BINARY, {"-o", "released.smi", "released.def"}, scratch);
    ASSERT_EQ(strict.exitStatus, 0) << strict.err;
    // The same module written with the -p prefix, which must give the same findings as the
    // unprefixed one.
    const ProgramRun prefixed =
        runProgram(DUMP_BINARY, {"-p", "zv", "-o", "prefixed.smi", "released.def"}, scratch);
    ASSERT_EQ(prefixed.exitStatus, 0) << prefixed.err;
    // The same from every form of the release: its definition file, travix's MIB, and the
    // strict module travix-dump wrote, with or without a prefix.
    for (const char* baseline : {"released.def", "released.mib", "released.smi", "prefixed.smi"}) {
        // Every case runs against each of the four baselines and must give the same checks and
        // status each time.
        for (const Case& c : cases) {
            // changed.def is overwritten for each case; the baseline files stay as written above.
            writeFileBytes(scratch + "/changed.def", c.definitions);
            const ProgramRun run =
                runProgram(CHECK_BINARY, {"--baseline", baseline, "changed.def"}, scratch);
            std::vector<std::string> checks;
            // Each finding's message ends in " [check]". The loop takes the text between " [" and
            // the next ']' and then searches on from there, so for example "...keep
            // [oid-reused]\n" yields "oid-reused", in output order.
            for (std::size_t at = run.out.find(" ["); at != std::string::npos;
                 at = run.out.find(" [", at + 2))
                checks.push_back(run.out.substr(at + 2, run.out.find(']', at) - at - 2));
            // Order matters: the mistyped-letter case expects unknown-type before the two OID
            // findings.
            EXPECT_EQ(checks, c.checks) << c.about << " (" << baseline << ")\n" << run.out;
            EXPECT_EQ(run.exitStatus, c.status) << c.about << " (" << baseline << ")";
            // Findings go to stdout only; stderr stays empty unless there is trouble.
            EXPECT_EQ(run.err, "") << c.about;
        }
    }
}

TEST_F(CommandLine, BaselineFindingsNameBothFiles) {
    const std::string header = "acme = 555\nrouter = 5\nver = 2\nbld = 7\n";
    writeFileBytes(scratch + "/released.def", header + "a.x = s, 1\na.y = s, 2\n");
    // a.w is inserted first under a. OIDs follow record order, so a.w takes a-x's .1.1 even though
    // its line says 3. a-x moves to .1.2 and a-y to .1.3: the two names moved.
    writeFileBytes(scratch + "/changed.def", header + "a.w = s, 3\na.x = s, 1\na.y = s, 2\n");
    const ProgramRun run =
        runProgram(CHECK_BINARY, {"changed.def", "--baseline=released.def"}, scratch);
    const char* const inserted =
        "changed.def:5:1: error: 'a-w' comes before released records: OID "
        "1.3.6.1.4.1.555.5.2.7.1.1, released for 'a-x', now names it, and 2 released names move "
        "to other OIDs: a manager that has the released MIB reads the wrong value, or none, "
        "under the old OIDs; move the new records after the released ones (a subtree's records "
        "together) [oid-reused]\n"
        "released.def:5:1: note: 'a-x' is released here, at OID 1.3.6.1.4.1.555.5.2.7.1.1, "
        "which the new record takes; it now has OID 1.3.6.1.4.1.555.5.2.7.1.2, the first of the "
        "2 names moved\n"
        "released.def:6:1: note: 'a-y' is released here, at OID 1.3.6.1.4.1.555.5.2.7.1.2; it "
        "now has OID 1.3.6.1.4.1.555.5.2.7.1.3, the last of the 2 names moved\n";
    // The whole output is compared, so the order of the finding and its notes is fixed.
    EXPECT_EQ(run.out, asMibOnDisk(inserted));
    EXPECT_EQ(run.exitStatus, 1);

    // A baseline that cannot be read checks nothing: trouble, not a pass.
    const ProgramRun missing =
        runProgram(CHECK_BINARY, {"--baseline", "missing.def", "changed.def"}, scratch);
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_EQ(missing.out, "");
    // Only the start is matched, because the system's error text follows the colon.
    EXPECT_EQ(missing.err.rfind("travix-check: cannot open missing.def: ", 0), 0u) << missing.err;
    // A file without the header records gives no device to compare with.
    writeFileBytes(scratch + "/no-module.txt", "just some words\n");
    const ProgramRun noModule =
        runProgram(CHECK_BINARY, {"--baseline", "no-module.txt", "changed.def"}, scratch);
    EXPECT_EQ(noModule.exitStatus, 2);
    EXPECT_EQ(noModule.out, "");
    EXPECT_EQ(noModule.err,
              asMibOnDisk("travix-check: no-module.txt holds no module: not a definition file "
                          "with its four header records, a MIB travix wrote, or a module "
                          "travix-dump wrote\n"));
    // --baseline is the last argument, so it has no value; this is trouble, not a baseline-free
    // check.
    const ProgramRun noValue = runProgram(CHECK_BINARY, {"changed.def", "--baseline"}, scratch);
    EXPECT_EQ(noValue.exitStatus, 2);
    EXPECT_EQ(noValue.err.rfind("travix-check: option '--baseline' needs a value", 0), 0u)
        << noValue.err;
}

// How findings are shown: which, how many, in what form; and standard input as a file.
TEST_F(CommandLine, ShowingFindings) {
    writeFileBytes(scratch + "/three.def",
                   "acme = 555\nrouter = 5\nver = 2\nbld = 7\nSys.a = s, 1\nFan.b = s, 2\n"
                   "Psu.c = s, 3\n");
    // within texts must each occur in stdout and without texts must not; status is the expected
    // exit status.
    struct Case {
        const char* about;
        std::vector<std::string> arguments;
        std::vector<std::string> within; // texts the output holds
        std::vector<std::string> without;
        int status;
    } cases[] = {
        {"a disabled check is neither shown nor counted",
         {"--disable=upper-case-start", "error.def"},
         {},
         {"upper-case-start"},
         0},
        {"several checks disabled at once, the others still found",
         {"--disable", "counter64,long-name", "error.def", "warning.def"},
         {"[upper-case-start]"},
         {"[counter64]"},
         1},
        {"past the limit, findings are counted and their number told",
         {"--max-findings=1", "three.def"},
         {"three.def:5:1: error:", "three.def: note: 2 more findings not shown"},
         {"three.def:6:1", "three.def:7:1"},
         1},
        {"0 shows them all", {"--max-findings=0", "three.def"}, {"three.def:7:1"}, {"more"}, 1},
        {"colour only when asked for: this output is no terminal",
         {"error.def"},
         {"error.def:5:1: error:"},
         {"\033["},
         1},
        {"colour always", {"--color=always", "error.def"}, {"\033[1;31merror:\033[0m"}, {}, 1},
        {"JSON holds every finding, with its notes",
         {"--format=json", "--max-findings=1", "three.def"},
         {"[\n  {\"file\":\"three.def\",\"line\":5", "\"line\":7",
          "\"check\":\"upper-case-start\""},
         {"more findings"},
         1},
        {"SARIF names the tool, its rules and the results",
         {"--format=sarif", "error.def"},
         {"\"version\": \"2.1.0\"", "\"name\":\"travix-check\"", "{\"id\":\"oid-removed\"",
          "\"ruleId\":\"upper-case-start\"", "\"id\":\"StartsUpperCase\"", "\"uri\":\"error.def\""},
         {},
         1},
        {"- is standard input, here empty", {"-"}, {"<stdin>:1:1: error:"}, {}, 1},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(CHECK_BINARY, c.arguments, scratch);
        // Only within texts are converted with asMibOnDisk: some of them span lines, while no
        // without text holds a newline.
        for (const std::string& text : c.within)
            EXPECT_NE(run.out.find(asMibOnDisk(text)), std::string::npos)
                << c.about << ": " << text << "\n"
                << run.out;
        for (const std::string& text : c.without)
            EXPECT_EQ(run.out.find(text), std::string::npos) << c.about << ": " << text;
        // stderr is printed with a failure because bad arguments are reported there.
        EXPECT_EQ(run.exitStatus, c.status) << c.about << "\n" << run.out << run.err;
    }
    // An unknown check name is trouble, with the same message as the long-name case in
    // ExitStatusAndOutputs.
    const ProgramRun unknown = runProgram(CHECK_BINARY, {"--disable=bogus", "error.def"}, scratch);
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_EQ(unknown.err.rfind("travix-check: no check named 'bogus' (see --help)", 0), 0u)
        << unknown.err;
    // A --format value outside text, json and sarif is trouble.
    const ProgramRun format = runProgram(CHECK_BINARY, {"--format=xml", "error.def"}, scratch);
    EXPECT_EQ(format.exitStatus, 2);
    // A limit is a decimal number and nothing else: not the characters on either side of the
    // digits, not a number with something after it.
    for (const char* limit : {"", "abc", "-1", ":", "/", "1:", "1/", "0x10", "12 "}) {
        // Each rejected limit must give status 2 with no findings shown and a message on stderr.
        const ProgramRun notNumber = runProgram(
            CHECK_BINARY, {std::string("--max-findings=") + limit, "error.def"}, scratch);
        EXPECT_EQ(notNumber.exitStatus, 2) << "--max-findings=" << limit;
        EXPECT_EQ(notNumber.out, "") << "--max-findings=" << limit;
        EXPECT_NE(notNumber.err, "") << "--max-findings=" << limit;
    }
}

// A MIB given as the baseline is read as travix placed it: an object between the records of an
// open subtree closes nothing, so what follows it still hangs under that subtree.
TEST_F(CommandLine, BaselineMibReadsAsTravixPlacedIt) {
    const std::string header = "acme = 555\nrouter = 5\nver = 2\nbld = 7\n";
    // top is a record at the root placed between a's records, so a.y follows an object outside its
    // subtree.
    writeFileBytes(scratch + "/released.def", header + "a.x = s, 1\ntop = s, 2\na.y = s, 3\n");
    ASSERT_EQ(runTravix({"released.def", "released.mib"}, scratch).exitStatus, 0);
    // a.w goes after top and before a.y, so it takes the place a.y had under a.
    writeFileBytes(scratch + "/changed.def",
                   header + "a.x = s, 1\ntop = s, 2\na.w = s, 4\na.y = s, 3\n");
    const ProgramRun fromDefinitions =
        runProgram(CHECK_BINARY, {"--baseline=released.def", "changed.def"}, scratch);
    const ProgramRun fromMib =
        runProgram(CHECK_BINARY, {"--baseline=released.mib", "changed.def"}, scratch);
    // Read from the MIB, a-y has released OID ...7.1.2, the second arc under a. top did not close
    // subtree a, which matches the OID the definitions give.
    EXPECT_NE(fromMib.out.find("'a-w' comes before released records: OID "
                               "1.3.6.1.4.1.555.5.2.7.1.2, released for 'a-y', now names it, and "
                               "1 released name moves to another OID"),
              std::string::npos)
        << fromMib.out;
    EXPECT_EQ(fromMib.exitStatus, 1);
    // The same findings from either baseline, but for the notes, which name the released file.
    const auto findingsOnly = [](const std::string& out) {
        std::string kept;
        for (std::size_t at = 0; at < out.size();) {
            const std::size_t end = out.find('\n', at);
            const std::string line = out.substr(at, end - at);
            if (line.find(": note: ") == std::string::npos)
                kept += line + "\n";
            // When no newline is left, at jumps to the end and the loop stops.
            at = end == std::string::npos ? out.size() : end + 1;
        }
        return kept;
    };
    EXPECT_EQ(findingsOnly(fromMib.out), findingsOnly(fromDefinitions.out));

    // A node or an object with an empty name (a path starting with, or made of, a dot) is one of
    // the MIB's like any other, and what is under it is compared too.
    const struct {
        const char* released;
        const char* changed;
    } emptyNames[] = {
        {"sys.name = s, 1\n.c = s, 2\n", "sys.name = s, 1\n.b = s, 2\n.c = s, 2\n"},
        {"sys.name = s, 1\n. = s, 2\n", "sys.name = s, 1\n.x = s, 2\n. = s, 3\n"},
    };
    // Each pair overwrites released.def and changed.def and rebuilds released.mib before comparing
    // the two baselines.
    for (const auto& names : emptyNames) {
        writeFileBytes(scratch + "/released.def", header + names.released);
        ASSERT_EQ(runTravix({"released.def", "released.mib"}, scratch).exitStatus, 0);
        writeFileBytes(scratch + "/changed.def", header + names.changed);
        const ProgramRun emptyFromMib =
            runProgram(CHECK_BINARY, {"--baseline=released.mib", "changed.def"}, scratch);
        // The record inserted before the last one moves it, so an oid-reused finding must appear
        // from the MIB too.
        EXPECT_NE(emptyFromMib.out.find("[oid-reused]"), std::string::npos) << emptyFromMib.out;
        EXPECT_EQ(
            findingsOnly(emptyFromMib.out),
            findingsOnly(
                runProgram(CHECK_BINARY, {"--baseline=released.def", "changed.def"}, scratch).out))
            << names.released;
    }
}

// Ten or more records under one node: OID arcs .9, .10 and .11 sort one way as numbers and
// another as text. With one record deleted in the middle, every OID after it is reused, and each
// is reported, from either kind of baseline.
TEST_F(CommandLine, BaselineOverTenRecordsUnderOneNode) {
    const std::string header = "acme = 555\nrouter = 5\nver = 2\nbld = 7\n";
    std::string released = header;
    std::string changed = header;
    // Records a.r1 to a.r12 under one node; changed.def skips a.r5, so a.r6 to a.r12 each sit one
    // arc lower.
    for (int record = 1; record <= 12; ++record) {
        const std::string line =
            "a.r" + std::to_string(record) + " = s, " + std::to_string(record) + "\n";
        released += line;
        if (record != 5)
            changed += line;
    }
    writeFileBytes(scratch + "/released.def", released);
    writeFileBytes(scratch + "/changed.def", changed);
    ASSERT_EQ(runTravix({"released.def", "released.mib"}, scratch).exitStatus, 0);
    // Counts every occurrence of part. Searching again from at + 1 lets matches overlap.
    const auto count = [](const std::string& text, const std::string& part) {
        std::size_t found = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1))
            ++found;
        return found;
    };
    for (const char* baseline : {"released.def", "released.mib"}) {
        const ProgramRun run =
            runProgram(CHECK_BINARY, {"--baseline", baseline, "changed.def"}, scratch);
        EXPECT_EQ(run.exitStatus, 1) << baseline;
        EXPECT_EQ(run.err, "") << baseline;
        // .5 to .11 now name the record after the one released there; .12 is no more.
        for (int arc = 5; arc <= 11; ++arc) {
            // For arc 9 this reads "OID ...1.9, released for 'a-r9', now names 'a-r10'". The comma
            // right after the arc keeps the text of one arc from matching a longer one.
            const std::string reused = "OID 1.3.6.1.4.1.555.5.2.7.1." + std::to_string(arc) +
                                       ", released for 'a-r" + std::to_string(arc) +
                                       "', now names 'a-r" + std::to_string(arc + 1) + "'";
            // Exactly once: each reused OID is reported a single time, whichever baseline is read.
            EXPECT_EQ(count(run.out, reused), 1u) << baseline << ": " << reused << "\n" << run.out;
        }
        // Seven arcs reused (.5 to .11), and seven records moved (a-r6 to a-r12). Arc .12 is left
        // empty with no oid-removed finding.
        EXPECT_EQ(count(run.out, "[oid-reused]"), 7u) << baseline << "\n" << run.out;
        EXPECT_EQ(count(run.out, "[oid-changed]"), 7u) << baseline << "\n" << run.out;
        EXPECT_EQ(count(run.out, "[oid-removed]"), 0u) << baseline << "\n" << run.out;
    }
}

// A baseline MIB made or edited by hand may nest deeper than travix writes: 90 nodes below the
// build node, an object under the deepest. It is read without overrunning anything, and every
// released node and object is compared.
TEST_F(CommandLine, BaselineMibNinetyLevelsDeep) {
    // The text begins "--file: " as the MIB travix writes does, and defines the four header nodes
    // from enterprises down.
    std::string mib = "--file: deep.mib\n--Generated by travix\nZORVEN DEFINITIONS ::= BEGIN\n"
                      "IMPORTS\n\tenterprises\n\t\tFROM RFC1155-SMI;\n-- Define OIDs\n"
                      "acme\t\tOBJECT IDENTIFIER ::= { enterprises 555 }\n"
                      "router\t\tOBJECT IDENTIFIER ::= { acme 5 }\n"
                      "ver\t\tOBJECT IDENTIFIER ::= { router 2 }\n"
                      "bld\t\tOBJECT IDENTIFIER ::= { ver 7 }\n";
    const int levels = 90;
    std::string parent = "bld";
    std::string oid = "1.3.6.1.4.1.555.5.2.7";
    // Each level adds a node at arc 1 under the one before and appends ".1" to oid. After 90
    // levels, parent is "n90" and oid is ...555.5.2.7 followed by ninety ".1" arcs.
    for (int level = 1; level <= levels; ++level) {
        const std::string node = "n" + std::to_string(level);
        mib += node + "\t\tOBJECT IDENTIFIER ::= { " + parent + " 1 }\n";
        parent = node;
        oid += ".1";
    }
    // The object sits at arc 1 under n90, so its released OID is oid + ".1".
    mib += "deep OBJECT-TYPE\n\tSYNTAX OCTET STRING\n\tMAX-ACCESS read-write\n"
           "\tSTATUS current\n\t::= { " +
           parent + " 1 }\n\nEND\n";
    writeFileBytes(scratch + "/deep.mib", mib);
    // The object is kept, at the top: its OID changed, and every node released above it is gone
    // but the first, whose OID it now has.
    writeFileBytes(scratch + "/changed.def", "acme = 555\nrouter = 5\nver = 2\nbld = 7\n"
                                             "deep = s, 1\n");
    // changed.def puts deep directly under the build node as its first record.
    const ProgramRun run =
        runProgram(CHECK_BINARY, {"--baseline=deep.mib", "changed.def"}, scratch);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "");
    // deep's new OID ...7.1 is n1's released OID, the "first" node of the comment above.
    EXPECT_NE(
        run.out.find("'deep' now has OID 1.3.6.1.4.1.555.5.2.7.1, released as " + oid + ".1: "),
        std::string::npos)
        << run.out;
    // The deepest node is reported gone with its full released OID.
    EXPECT_NE(run.out.find("released 'n" + std::to_string(levels) + "' (OID " + oid + ") is gone"),
              std::string::npos)
        << run.out;
    // Counts references into the baseline file: one note for each of the 90 nodes plus the object,
    // 91 in all.
    std::size_t notes = 0;
    for (std::size_t at = run.out.find("deep.mib:"); at != std::string::npos;
         at = run.out.find("deep.mib:", at + 1))
        ++notes;
    EXPECT_EQ(notes, static_cast<std::size_t>(levels + 1)) << "a note for each released entry";
}

// A definition file used as the baseline may open with a line of its own before the header; one
// that starts "--file:" but not as travix's MIB does ("--file: ") is still a definition file.
TEST_F(CommandLine, BaselineDefinitionsStartingLikeAMib) {
    const std::string header = "acme = 555\nrouter = 5\nver = 2\nbld = 7\n";
    writeFileBytes(scratch + "/released.def", "--file:notes\n" + header + "a.x = s, 1\n");
    writeFileBytes(scratch + "/changed.def", header + "a.w = s, 2\na.x = s, 1\n");
    const ProgramRun run =
        runProgram(CHECK_BINARY, {"--baseline=released.def", "changed.def"}, scratch);
    // Reading as a definition file succeeds: the only failure is the inserted record's.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 1);
    // Read as a definition file: the released record is found at its line, after the extra one.
    EXPECT_NE(run.out.find("released.def:6:1: note: 'a-x' is released here, at OID "
                           "1.3.6.1.4.1.555.5.2.7.1.1"),
              std::string::npos)
        << run.out;
}

} // namespace

// Where a baseline may come from, and what it may not be: a pipe and standard input are read as
// a named file is; a baseline of another device is one error, not a finding on every record.
TEST_F(CommandLine, BaselineSources) {
    const std::string header = "acme = 555\nrouter = 5\nver = 2\nbld = 7\n";
    // The same pair as in BaselineFindingsNameBothFiles; byName below gives the reference output
    // for the pipes.
    writeFileBytes(scratch + "/released.def", header + "a.x = s, 1\na.y = s, 2\n");
    writeFileBytes(scratch + "/changed.def", header + "a.w = s, 3\na.x = s, 1\na.y = s, 2\n");
    // The second header record differs (switch 6 against router 5); the records after the header
    // match the release.
    writeFileBytes(scratch + "/switch.def",
                   "acme = 555\nswitch = 6\nver = 2\nbld = 7\na.x = s, 1\na.y = s, 2\n");
    const ProgramRun byName =
        runProgram(CHECK_BINARY, {"--baseline=released.def", "changed.def"}, scratch);
    ASSERT_EQ(byName.exitStatus, 1);

    // Another unit's file against this baseline: one message on stderr, no findings, status 2.
    const ProgramRun otherDevice =
        runProgram(CHECK_BINARY, {"--baseline=released.def", "switch.def"}, scratch);
    EXPECT_EQ(otherDevice.out, "");
    EXPECT_EQ(otherDevice.err,
              asMibOnDisk("travix-check: switch.def is not of the device of its baseline "
                          "released.def: the file is of enterprise 'acme' 555, unit 'switch' 6; "
                          "the baseline is of enterprise 'acme' 555, unit 'router' 5: a baseline "
                          "guards the released OIDs of its own device only, so give each "
                          "device's file its own baseline\n"));
    EXPECT_EQ(otherDevice.exitStatus, 2);

    // Standard input cannot be both the baseline and the file checked, so this is rejected before
    // anything is read.
    const ProgramRun bothStandardInput =
        runProgram(CHECK_BINARY, {"--baseline", "-", "-"}, scratch);
    EXPECT_EQ(bothStandardInput.exitStatus, 2);
    EXPECT_EQ(bothStandardInput.err.rfind("travix-check: --baseline - reads standard input; the "
                                          "definition files must then be named",
                                          0),
              0u)
        << bothStandardInput.err;

#ifdef _WIN32
    GTEST_SKIP() << "pipes are given by the POSIX shell";
#else
    // TRAVIX_CROSS_BUILD must be usable as a condition; when it is true the pipe cases are
    // skipped.
    if (TRAVIX_CROSS_BUILD)
        GTEST_SKIP() << "pipes are made by the build machine's shell, which the emulator of a "
                        "cross build does not run";
    // A pipe cannot be rewound: the baseline is read whole before it is looked at.
    const struct {
        const char* about;
        const char* command;
        const char* shownAs;
    } piped[] = {
        {"a pipe", "exec \"$0\" --baseline <(cat released.def) changed.def", "/dev/fd/"},
        {"standard input", "exec \"$0\" --baseline - changed.def <released.def", "<stdin>:5:1"},
        {"travix's MIB from a pipe", "exec \"$0\" --baseline <(cat released.mib) changed.def",
         "/dev/fd/"},
    };
    // The third pipe case reads released.mib, which must exist first.
    ASSERT_EQ(runTravix({"released.def", "released.mib"}, scratch).exitStatus, 0);
    for (const auto& source : piped) {
        // CHECK_BINARY is passed as bash's $0, so exec "$0" replaces the shell with travix-check,
        // and the status seen is its own. <(...) is bash process substitution and appears as a
        // /dev/fd/ path.
        const ProgramRun run =
            runProgram("/bin/bash", {"-c", source.command, CHECK_BINARY}, scratch);
        EXPECT_EQ(run.exitStatus, 1) << source.about << "\n" << run.err;
        // The first line is the finding in changed.def, which must be the same whichever way the
        // baseline arrives.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
                  byName.out.substr(0, byName.out.find('\n')))
            << source.about;
        EXPECT_NE(run.out.find(source.shownAs), std::string::npos) << source.about << run.out;
    }
#endif
}
