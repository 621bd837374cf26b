// Starting travix and making scratch directories on POSIX systems.
#include "travix_process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The program that runs travix when it is built for another CPU (qemu-user and its options),
// followed by `program` itself: exec cannot start a foreign binary without the kernel's help.
std::vector<const char*> commandWords(const char* program) {
    // Any emulator words from the build come first, so exec starts the emulator and it runs
    // `program`, which it receives as its first operand.
    std::vector<const char*> words;
#ifdef TRAVIX_EMULATOR
    static const char* const emulator[] = {TRAVIX_EMULATOR};
    for (const char* word : emulator)
        words.push_back(word);
#endif
    words.push_back(program);
    return words;
}

// The pointers point into `program`, `arguments` and the static emulator words, so argv stays
// valid only while the caller's strings live; the null ending is what execvp needs to find the
// end.
std::vector<char*> argumentWords(const std::string& program,
                                 const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const char* word : commandWords(program.c_str()))
        argv.push_back(const_cast<char*>(word));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// In the forked child: standard input and output as `redirection` says, the signals a test sends
// at their default action (a shell may have left SIGINT ignored), then the program.
[[noreturn]] void startChild(std::vector<char*>& argv, const std::string& workDirectory,
                             const Redirection& redirection) {
    // With no input file the child reads /dev/null, so it sees end of file at once instead of
    // reading the test runner's own standard input.
    const int input =
        open(redirection.input.empty() ? "/dev/null" : redirection.input.c_str(), O_RDONLY);
    // Exit status 127 here, as after a failed exec, is what the parent reports for any setup
    // failure in the child.
    if (input < 0 || dup2(input, STDIN_FILENO) < 0)
        _exit(127);
    if (!redirection.output.empty()) {
        // This replaces the pipe that runProgram put on standard output, so the parent then reads
        // nothing from that pipe.
        const int output =
            open(redirection.output.c_str(),
                 O_WRONLY | O_CREAT | (redirection.append ? O_APPEND : O_TRUNC), 0666);
        if (output < 0 || dup2(output, STDOUT_FILENO) < 0)
            _exit(127);
    }
    if (redirection.fileSizeLimit > 0) {
        // Past the limit a write fails with EFBIG instead of the signal ending the program.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both set to the same value, so the program cannot raise its own
        // limit.
        const rlimit limit{static_cast<rlim_t>(redirection.fileSizeLimit),
                           static_cast<rlim_t>(redirection.fileSizeLimit)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(127);
    }
    // Dispositions set to ignore survive exec, so they are reset here for the child to end by a
    // test's signal.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, SIG_DFL);
    if (chdir(workDirectory.c_str()) != 0)
        _exit(127);
    execvp(argv[0], argv.data());
    _exit(127);
}

} // namespace

const char MibLineEnd[] = "\n";

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workDirectory) {
    return runProgram(program, arguments, workDirectory, Redirection{});
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workDirectory, const Redirection& redirection) {
    // exitStatus stays -1 unless the child exits normally; a signal, a kill or a failed pipe
    // leaves it there.
    ProgramRun run{std::string(), std::string(), -1};
    std::vector<char*> argv = argumentWords(program, arguments);

    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0)
        return run;
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return run;
    }
    // If fork fails, child is -1: the write ends below are still closed, the reads see end of file
    // at once, and the child > 0 tests skip the wait.
    pid_t child = fork();
    if (child == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        // After dup2 the originals are closed, so the only copies of the write ends the child
        // holds are its standard output and error.
        for (int end : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(end);
        startChild(argv, workDirectory, redirection);
    }
    // The parent closes its write ends; otherwise its reads would never see end of file, since it
    // would still hold a writer itself.
    close(outPipe[1]);
    close(errPipe[1]);
    // Both outputs are read as they come, so that neither pipe can fill and stall the child. A
    // child that runs past the time limit is killed: a program that loops fails its test.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(ProgramTimeLimitSeconds);
    // This returns 0 once the deadline passes, so poll returns at once with no events and the read
    // loop ends.
    const auto millisecondsLeft = [&deadline]() {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return left.count() > 0 ? static_cast<int>(left.count()) : 0;
    };
    pollfd ends[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* into[2] = {&run.out, &run.err};
    int openEnds = 2;
    while (openEnds > 0 && poll(ends, 2, millisecondsLeft()) > 0) {
        for (int i = 0; i < 2; ++i) {
            // A finished end is marked -1; poll ignores negative descriptors, and revents also
            // reports POLLHUP, whose read then returns 0.
            if (ends[i].fd < 0 || ends[i].revents == 0)
                continue;
            char chunk[4096];
            const ssize_t got = read(ends[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                into[i]->append(chunk, static_cast<size_t>(got));
            } else {
                close(ends[i].fd);
                ends[i].fd = -1;
                --openEnds;
            }
        }
    }
    // Ends still open here are the ones left when poll timed out or failed.
    for (int end : {ends[0].fd, ends[1].fd})
        if (end >= 0)
            close(end);
    int status = 0;
    pid_t ended = 0;
    // WNOHANG, checked every 5 ms, stops the wait at the same deadline the reads used.
    while (child > 0 && (ended = waitpid(child, &status, WNOHANG)) == 0 && millisecondsLeft() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The kill message is added to err, and exitStatus stays -1.
    if (child > 0 && ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        run.err += "\n(killed after " + std::to_string(ProgramTimeLimitSeconds) + " s)\n";
        return run;
    }
    if (ended == child && WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    return run;
}

std::string makeScratchDirectory() {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp; mkdtemp rewrites the six X characters in place,
    // which is why the buffer is a writable copy.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/travix-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        return std::string();
    return std::string(buffer.data());
}

bool permissionsBindThisUser() {
    // Root passes permission checks, so permission bits bind only other users.
    return geteuid() != 0;
}

const char* alwaysFullDevice() {
    return "/dev/full";
}

bool directoriesOpenAsFiles() {
    return true;
}

bool namesIgnoreCase() {
    return false;
}

bool ordinaryUsersMakeSymlinks() {
    return true;
}

int openDescriptorCount() {
    int open = 0;
    // Only descriptors 0 to 1023 are counted; F_GETFD fails on each one that is not open.
    for (int descriptor = 0; descriptor < 1024; ++descriptor)
        open += fcntl(descriptor, F_GETFD) != -1;
    return open;
}

bool failFurtherReads(std::FILE* file) {
    // Once a directory sits under the stream's descriptor, each read on it fails with EISDIR.
    const int directory = open("/", O_RDONLY);
    if (directory < 0)
        return false;
    const bool replaced = dup2(directory, fileno(file)) >= 0;
    close(directory);
    return replaced;
}

bool setEnvironmentVariable(const std::string& name, const char* value) {
    // A null value removes the variable; any other value overwrites it.
    return (value == nullptr ? unsetenv(name.c_str()) : setenv(name.c_str(), value, 1)) == 0;
}

bool fileSizesCanBeLimited() {
    return true;
}

std::vector<std::string> endingSignals() {
    return {"SIGINT", "SIGTERM", "SIGHUP", "SIGKILL"};
}

bool interruptProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workDirectory, bool (*ready)(const std::string&),
                      const std::string& signal) {
    // Any name not listed maps to SIGKILL.
    const int number = signal == "SIGINT"    ? SIGINT
                       : signal == "SIGTERM" ? SIGTERM
                       : signal == "SIGHUP"  ? SIGHUP
                                             : SIGKILL;
    std::vector<char*> argv = argumentWords(program, arguments);
    const pid_t child = fork();
    if (child == 0) {
        // The child's output is dropped; only its ending matters here.
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        startChild(argv, workDirectory, Redirection{});
    }
    if (child < 0)
        return false;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(ProgramTimeLimitSeconds);
    int status = 0;
    bool isReady = false;
    // A child that exits on its own before it is ready ends the loop, and the result is false.
    while (waitpid(child, &status, WNOHANG) == 0) {
        // ready is asked every millisecond; past the deadline the child is killed with SIGKILL and
        // isReady is false.
        if ((isReady = ready(workDirectory)) || std::chrono::steady_clock::now() > deadline) {
            kill(child, isReady ? number : SIGKILL);
            waitpid(child, &status, 0);
            // True only when the child was ready and it was the chosen signal that ended it.
            return isReady && WIFSIGNALED(status) && WTERMSIG(status) == number;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

int filePermissions(const std::string& path) {
    struct stat status;
    // The mask keeps setuid, setgid and sticky bits along with rwx, so 0755 reads back as 493; -1
    // means stat failed.
    return stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}
