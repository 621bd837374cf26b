// Runs the checks the command line asks for and turns their findings into an exit status.
#include "check_command.h"

#include "../driver/file_names.h"
#include "definition_check.h"
#include "null_device.h"
#include "options.h"

#include <cerrno>
#include <cstring>

#ifndef TRAVIX_VERSION
#define TRAVIX_VERSION "unknown"
#endif

namespace {

constexpr int Clean = 0;
constexpr int Failed = 1;
constexpr int Trouble = 2;

// Reads the file exactly as travix does: opened in binary, so that the line reader's rules are the
// only ones on every platform.
int checkFile(const char* path, bool warningsFail, std::FILE* out, std::FILE* err,
              std::FILE* console) {
    std::FILE* file = openNamedFile(path, "rb");
    if (file == nullptr) {
        std::fprintf(err, "travix-check: cannot open %s: %s\n", path, std::strerror(errno));
        return Trouble;
    }
    FindingSink sink{out, path, 0, 0, false, false};
    errno = 0;
    const CheckResult result = checkDefinitionFile(file, sink, console);
    const int readError = errno;
    std::fclose(file);
    if (result == CheckResult::ReadFailed) {
        std::fprintf(err, "travix-check: cannot read %s: %s\n", path,
                     readError != 0 ? std::strerror(readError) : "read error");
        return Trouble;
    }
    if (result == CheckResult::OutOfMemory) {
        std::fprintf(err, "travix-check: out of memory checking %s\n", path);
        return Trouble;
    }
    return sink.errors > 0 || (warningsFail && sink.warnings > 0) ? Failed : Clean;
}

} // namespace

int runCheckCommand(int argc, char** argv, std::FILE* out, std::FILE* err) {
    const CheckOptions options = parseCheckOptions(argc, argv);
    switch (options.action) {
    case CommandAction::Help:
        std::fprintf(out, "%s\n%s", UsageLine, HelpText);
        return Clean;
    case CommandAction::Version:
        std::fprintf(out, "travix-check %s\n", TRAVIX_VERSION);
        return Clean;
    case CommandAction::Usage:
        if (options.unknown != nullptr)
            std::fprintf(err, "travix-check: unknown option '%s'\n%s", options.unknown, UsageLine);
        else
            std::fprintf(err, "travix-check: no definition file given\n%s", UsageLine);
        return Trouble;
    case CommandAction::Check:
        break;
    }
    // travix reports an unknown type letter on its console; the checker has findings for that.
    std::FILE* console = std::fopen(NullDevice, "w");
    if (console == nullptr) {
        std::fprintf(err, "travix-check: cannot open %s: %s\n", NullDevice, std::strerror(errno));
        return Trouble;
    }
    int status = Clean;
    FileArguments at{1, false};
    while (const char* path = nextFile(argc, argv, at)) {
        const int fileStatus = checkFile(path, options.warningsFail, out, err, console);
        if (fileStatus > status)
            status = fileStatus;
    }
    std::fclose(console);
    if (std::fflush(out) != 0 && status == Clean)
        status = Trouble;
    return status;
}
