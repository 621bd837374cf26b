// Starting travix and making scratch directories on POSIX systems.
#include "travix_process.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The program that runs travix when it is built for another CPU (qemu-user and its options),
// followed by travix itself: exec cannot start a foreign binary without the kernel's help.
std::vector<const char*> commandWords() {
    std::vector<const char*> words;
#ifdef TRAVIX_EMULATOR
    static const char* const emulator[] = {TRAVIX_EMULATOR};
    for (const char* word : emulator)
        words.push_back(word);
#endif
    words.push_back(travixBinary());
    return words;
}

} // namespace

const char MibLineEnd[] = "\n";

TravixRun runTravix(const std::vector<std::string>& arguments, const std::string& workDirectory) {
    TravixRun run{std::string(), -1};
    std::vector<char*> argv;
    for (const char* word : commandWords())
        argv.push_back(const_cast<char*>(word));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        int empty = open("/dev/null", O_RDONLY);
        dup2(empty, STDIN_FILENO);
        if (chdir(workDirectory.c_str()) != 0)
            _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    char chunk[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], chunk, sizeof chunk)) > 0)
        run.console.append(chunk, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    run.console = maskBanner(run.console);
    return run;
}

std::string makeScratchDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/travix-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        return std::string();
    return std::string(buffer.data());
}

bool permissionsBindThisUser() {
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
    for (int descriptor = 0; descriptor < 1024; ++descriptor)
        open += fcntl(descriptor, F_GETFD) != -1;
    return open;
}

bool failFurtherReads(std::FILE* file) {
    const int directory = open("/", O_RDONLY);
    if (directory < 0)
        return false;
    const bool replaced = dup2(directory, fileno(file)) >= 0;
    close(directory);
    return replaced;
}
