// Running the built travix binary as a user would, for the black-box tests. How a process is
// started and where scratch directories go differs by platform (travix_process_posix.cpp,
// travix_process_windows.cpp); the rest is shared (travix_process.cpp).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct TravixRun {
    std::string console; // everything written to standard output, banner date and time masked
    int exitStatus;      // -1 when the process did not exit normally
};

// Runs travix with `arguments` (argument 0 is supplied) in `workDirectory`, with standard input
// empty, and waits for it.
TravixRun runTravix(const std::vector<std::string>& arguments, const std::string& workDirectory);

struct ProgramRun {
    std::string out; // standard output
    std::string err; // standard error
    int exitStatus;  // -1 when the process did not exit normally
};

// How long a program may run before the helpers kill it: a program that loops then fails its
// test (exit status -1) instead of holding up the whole run. Generous, for valgrind and emulators.
constexpr int ProgramTimeLimitSeconds = 120;

// Runs `program` (through the emulator of a cross build, as travix is) with `arguments`
// (argument 0 is supplied) in `workDirectory`, with standard input empty, and waits for it, at
// most ProgramTimeLimitSeconds.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workDirectory);

// Where a program's standard streams lead, beyond runProgram's defaults, and what it may write.
struct Redirection {
    std::string input;       // a file read as standard input; empty: an empty input
    std::string output;      // a file standard output goes to; empty: captured in ProgramRun::out
    bool append;             // the output file opened to append to (>>), else emptied first (>)
    long long fileSizeLimit; // the most bytes a file the program writes may hold; 0: no limit
};

// As runProgram above, with the standard streams and limits of `redirection`.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workDirectory, const Redirection& redirection);

// Whether Redirection::fileSizeLimit binds here (a write past it then fails for the program).
bool fileSizesCanBeLimited();

// The signals that ask a program to end and that it may catch, by name ("SIGTERM"), then
// "SIGKILL", which it cannot; none where the tests cannot send signals.
std::vector<std::string> endingSignals();

// Starts `program` as runProgram does (its output dropped), waits until `ready` holds, sends it
// the signal named `signal` and waits for its end. True when that signal ended it; false when it
// had ended before, ended otherwise, or `ready` never held within the time limit.
bool interruptProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workDirectory, bool (*ready)(const std::string&),
                      const std::string& signal);

// Whether the tests run under valgrind, which traces the programs they start: a program killed
// by a signal leaves it no summary to write, and a large input takes it minutes.
bool underValgrind();

// The permission bits of a file (as chmod takes them), or -1 where the platform has none.
int filePermissions(const std::string& path);

// The travix binary under test: the environment variable TRAVIX_BINARY when set, else the one
// built with the tests.
const char* travixBinary();

// Replaces the build date and time in the banner ("May 21 2012 11:10:30") by
// "MMM DD YYYY HH:MM:SS", so expected console text does not depend on the build.
std::string maskBanner(const std::string& console);

// The line end each MIB line gets on disk: the platform's text line end.
extern const char MibLineEnd[];

// MIB text as written (lines ending in "\n") as it lands in the file on this platform; so too
// what a program writes to a text stream, such as travix-check's findings.
std::string asMibOnDisk(const std::string& mibText);

// A fresh, empty directory below the system's temporary directory.
std::string makeScratchDirectory();

// What the platform offers the fault tests.
// Whether permission bits can keep this process out: not for root, and not on Windows, which
// has none (its read-only attribute neither stops reading nor writing into a folder).
bool permissionsBindThisUser();
// A device on which every write fails for want of space, or null where there is none.
const char* alwaysFullDevice();
// Whether a directory opens for reading (its first read then fails) rather than not at all.
bool directoriesOpenAsFiles();
// Whether two names that differ only in letter case name one file.
bool namesIgnoreCase();
// Whether a symbolic link can be made without a special privilege.
bool ordinaryUsersMakeSymlinks();
// How many of this process's first 1024 file descriptors are open, or -1 where the platform
// cannot tell without side effects.
int openDescriptorCount();
// Makes every further read from `file` fail, by putting a directory under its descriptor; false
// where the platform offers no such stream.
bool failFurtherReads(std::FILE* file);

// Sets a variable of this process's environment, which the programs it starts inherit, or
// removes it when `value` is null; false where the platform cannot hold that value (Windows has
// no empty variables).
bool setEnvironmentVariable(const std::string& name, const char* value);

bool fileExists(const std::string& path);

// The names in a folder, sorted, without those starting with '.' unless `withHidden`; none if it
// cannot be read.
std::vector<std::string> folderEntries(const std::string& folder, bool withHidden = false);
std::string readFileBytes(const std::string& path);
// Everything an open stream holds, read from its start (a temporary file written before).
std::string readStreamBytes(std::FILE* stream);
void writeFileBytes(const std::string& path, const std::string& bytes);
bool makeDirectory(const std::string& path);
bool makeHardLink(const std::string& target, const std::string& link);
bool makeSymlink(const std::string& target, const std::string& link);
// Sets a file's permission bits (octal, as chmod takes them); on Windows only the write bits
// count, as the read-only attribute.
bool setPermissions(const std::string& path, unsigned mode);

// Removes a scratch directory and everything in it.
void removeTree(const std::string& path);
