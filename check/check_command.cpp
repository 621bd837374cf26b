// Runs the checks the command line asks for and turns their findings into an exit status.
#include "check_command.h"

#include "../driver/file_names.h"
#include "baseline.h"
#include "definition_check.h"
#include "null_device.h"
#include "options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifndef TRAVIX_VERSION
#define TRAVIX_VERSION "unknown"
#endif

namespace {

constexpr int Clean = 0;
constexpr int Failed = 1;
constexpr int Trouble = 2;

// What checking the files shares: where findings and trouble go, the console travix's own
// messages are dropped on, and the baseline's OIDs when there is one.
struct Checking {
    bool warningsFail;
    std::FILE* out;
    std::FILE* err;
    std::FILE* console;
    const char* baselinePath;
    OidList released;
};

// Reads the file exactly as travix does: opened in binary, so that the line reader's rules are the
// only ones on every platform. With a baseline, the OIDs it places are compared with it.
int checkFile(Checking& checking, const char* path) {
    std::FILE* file = openNamedFile(path, "rb");
    if (file == nullptr) {
        std::fprintf(checking.err, "travix-check: cannot open %s: %s\n", path,
                     std::strerror(errno));
        return Trouble;
    }
    FindingSink sink{checking.out, path, 0, 0, false, false};
    OidList current;
    startOidList(current);
    const WalkObserver collector = oidListCollector(current);
    errno = 0;
    const CheckResult result = checkDefinitionFile(
        file, sink, checking.console, checking.baselinePath != nullptr ? &collector : nullptr);
    const int readError = errno;
    std::fclose(file);
    bool compared = true;
    if (result == CheckResult::Read && checking.baselinePath != nullptr)
        compared = !current.outOfMemory &&
                   compareWithBaseline(checking.released, checking.baselinePath, current, sink);
    freeOidList(current);
    if (result == CheckResult::ReadFailed) {
        std::fprintf(checking.err, "travix-check: cannot read %s: %s\n", path,
                     readError != 0 ? std::strerror(readError) : "read error");
        return Trouble;
    }
    if (result == CheckResult::OutOfMemory || !compared) {
        std::fprintf(checking.err, "travix-check: out of memory checking %s\n", path);
        return Trouble;
    }
    return sink.errors > 0 || (checking.warningsFail && sink.warnings > 0) ? Failed : Clean;
}

// The released OIDs: from a MIB travix wrote, or from a definition file walked as travix reads it
// (its own findings are not the check's: they go where travix's console text goes).
int readBaseline(Checking& checking) {
    const char* path = checking.baselinePath;
    std::FILE* file = openNamedFile(path, "rb");
    if (file == nullptr) {
        std::fprintf(checking.err, "travix-check: cannot open %s: %s\n", path,
                     std::strerror(errno));
        return Trouble;
    }
    char start[8];
    const std::size_t got = std::fread(start, 1, sizeof start, file);
    std::rewind(file);
    bool read = true;
    if (isTravixMib(start, got)) {
        std::size_t capacity = 1 << 16;
        std::size_t used = 0;
        char* text = static_cast<char*>(std::malloc(capacity));
        while (text != nullptr) {
            used += std::fread(text + used, 1, capacity - used, file);
            if (used < capacity)
                break;
            char* grown = static_cast<char*>(std::realloc(text, capacity * 2));
            if (grown == nullptr)
                std::free(text);
            text = grown;
            capacity *= 2;
        }
        read = text != nullptr && !std::ferror(file);
        if (read)
            readTravixMib(checking.released, text, used);
        std::free(text);
    } else {
        FindingSink unseen{checking.console, path, 0, 0, false, false};
        const WalkObserver collector = oidListCollector(checking.released);
        read = checkDefinitionFile(file, unseen, checking.console, &collector) == CheckResult::Read;
    }
    std::fclose(file);
    if (!read || checking.released.outOfMemory) {
        std::fprintf(checking.err, "travix-check: cannot read %s\n", path);
        return Trouble;
    }
    if (checking.released.build == NoOidEntry) {
        std::fprintf(checking.err,
                     "travix-check: %s holds no module: no header records, or not a MIB "
                     "travix wrote\n",
                     path);
        return Trouble;
    }
    return Clean;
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
        else if (options.missingValue != nullptr)
            std::fprintf(err, "travix-check: option '%s' needs a value\n%s", options.missingValue,
                         UsageLine);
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
    Checking checking{options.warningsFail, out, err, console, options.baseline, {}};
    startOidList(checking.released);
    // Without its baseline, no file is checked: a check against nothing would pass them all.
    int status = options.baseline != nullptr ? readBaseline(checking) : Clean;
    const bool baselineRead = status != Trouble;
    FileArguments at{1, false, &options};
    while (const char* path = baselineRead ? nextFile(argc, argv, at) : nullptr) {
        const int fileStatus = checkFile(checking, path);
        if (fileStatus > status)
            status = fileStatus;
    }
    freeOidList(checking.released);
    std::fclose(console);
    if (std::fflush(out) != 0 && status == Clean)
        status = Trouble;
    return status;
}
