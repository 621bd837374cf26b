// Reads the file once, through travix-check's walk, which places every record with travix's own
// code and tells the module collector what it placed; any error found stops the dump before a
// byte is written, and -o's file is written beside its place and moved there only when whole.
#include "dump_command.h"

#include "../check/definition_check.h"
#include "../driver/file_names.h"
#include "../driver/same_file.h"
#include "conformance.h"
#include "dump_options.h"
#include "file_system.h"
#include "formats.h"
#include "module_collector.h"
#include "module_date.h"
#include "module_problems.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifndef TRAVIX_VERSION
#define TRAVIX_VERSION "unknown"
#endif

namespace {

constexpr int Written = 0;
constexpr int Refused = 1;
constexpr int Trouble = 2;

struct DumpRun {
    const DumpSettings* settings;
    std::FILE* out;
    std::FILE* err;
    DumpModule module;
    ModuleNaming naming;
    ModuleDate date;
};

int trouble(std::FILE* err, const char* what, const char* path) {
    std::fprintf(err, "travix-dump: %s %s: %s\n", what, path,
                 errno != 0 ? std::strerror(errno) : "unknown error");
    return Trouble;
}

// SOURCE_DATE_EPOCH, else the definition file's time of change.
bool findDate(DumpRun& run, std::FILE* definitions) {
    std::int64_t seconds = 0;
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        if (!parseSourceDateEpoch(epoch, seconds)) {
            std::fprintf(run.err,
                         "travix-dump: SOURCE_DATE_EPOCH '%s' is not a number of seconds\n", epoch);
            return false;
        }
    } else if (!fileChangeTime(definitions, seconds)) {
        std::fprintf(run.err, "travix-dump: cannot learn when %s was changed\n",
                     run.settings->definitionPath);
        return false;
    }
    run.date = moduleDateOf(seconds);
    return true;
}

// Checks and collects; the status so far, Written when the module can be written.
int readModule(DumpRun& run, std::FILE* definitions) {
    const DumpSettings& settings = *run.settings;
    // travix reports an unknown type letter on its console; the checker has findings for that,
    // so the walk is given no console.
    // The checker's warnings are about travix's own MIB text, which this module does not share.
    FindingSink sink{run.err, settings.definitionPath, 0, 0, true, false};
    const WalkObserver collector = moduleCollector(run.module);
    errno = 0;
    const CheckResult result = checkDefinitionFile(definitions, sink, nullptr, &collector);
    const int readError = errno;
    if (result == CheckResult::ReadFailed) {
        errno = readError;
        return trouble(run.err, "cannot read", settings.definitionPath);
    }
    if (result == CheckResult::OutOfMemory || run.module.outOfMemory) {
        std::fprintf(run.err, "travix-dump: out of memory reading %s\n", settings.definitionPath);
        return Trouble;
    }
    if (sink.errors > 0)
        return Refused;
    if (settings.moduleName != nullptr)
        std::snprintf(run.naming.name, sizeof run.naming.name, "%s", settings.moduleName);
    else
        makeModuleName(run.module.header, run.naming.name);
    addConformance(run.module, settings.conformanceArc);
    if (!findModuleProblems(run.module, run.naming.name, settings.moduleName != nullptr,
                            settings.conformanceArc, sink) ||
        run.module.outOfMemory) {
        std::fprintf(run.err, "travix-dump: out of memory reading %s\n", settings.definitionPath);
        return Trouble;
    }
    return sink.errors > 0 ? Refused : Written;
}

// Writes the format into `file`, which it closes when `owned`, else flushes; false when writing
// failed.
bool writeFormat(const DumpRun& run, const ModuleOrder& order, std::FILE* file, bool owned) {
    MibStream* stream = static_cast<MibStream*>(std::malloc(sizeof(MibStream)));
    if (stream == nullptr) {
        if (owned)
            std::fclose(file);
        return false;
    }
    resetMibStream(*stream);
    if (owned)
        attachMibStream(*stream, file);
    else
        stream->file = file; // used before, perhaps: its buffering stays as it is
    const DumpInput input{&run.module, &order, run.settings, run.naming.name, run.date};
    findFormat(run.settings->format)->write(input, *stream);
    if (owned)
        closeMibStream(*stream);
    else
        releaseMibStream(*stream);
    const bool written = !stream->writeFailed;
    std::free(stream);
    return written;
}

// Writes a new file beside `target` and, once it is whole, puts it in the place of `target`.
int writeBeside(const DumpRun& run, const ModuleOrder& order, const char* target) {
    const std::size_t length = std::strlen(target);
    char* partial = static_cast<char*>(std::malloc(length + 16));
    if (partial == nullptr) {
        std::fprintf(run.err, "travix-dump: out of memory\n");
        return Trouble;
    }
    std::memcpy(partial, target, length);
    std::memcpy(partial + length, ".partial", 9);
    int status = Written;
    errno = 0;
    // A text stream, as travix writes its MIB: lines end as the platform's text files do.
    std::FILE* file = openNamedFile(partial, "w");
    if (file == nullptr) {
        status = trouble(run.err, "cannot write", partial);
    } else if (!writeFormat(run, order, file, true)) {
        status = trouble(run.err, "cannot write", partial);
        removeNamedFile(partial);
    } else if (!replaceFile(partial, target)) {
        status = trouble(run.err, "cannot write", target);
        removeNamedFile(partial);
    }
    std::free(partial);
    return status;
}

// To standard output, or to a file beside -o's that takes its place once whole.
int writeOutput(const DumpRun& run) {
    ModuleOrder order{};
    if (!buildModuleOrder(run.module, order)) {
        std::fprintf(run.err, "travix-dump: out of memory\n");
        return Trouble;
    }
    const char* target = run.settings->outputPath;
    int status = Written;
    if (target == nullptr) {
        errno = 0;
        if (!writeFormat(run, order, run.out, false))
            status = trouble(run.err, "cannot write", "standard output");
    } else if (!isPlainFileOrAbsent(target)) {
        // A device or a pipe cannot be replaced, only written.
        errno = 0;
        std::FILE* file = openNamedFile(target, "w");
        if (file == nullptr || !writeFormat(run, order, file, true))
            status = trouble(run.err, "cannot write", target);
    } else {
        status = writeBeside(run, order, target);
    }
    freeModuleOrder(order);
    return status;
}

int dump(const DumpSettings& settings, std::FILE* out, std::FILE* err) {
    errno = 0;
    // Binary, as travix reads it: the line reader's rules are the only ones on every platform.
    std::FILE* definitions = openNamedFile(settings.definitionPath, "rb");
    if (definitions == nullptr)
        return trouble(err, "cannot open", settings.definitionPath);
    if (settings.outputPath != nullptr && namesOpenFile(settings.outputPath, definitions)) {
        std::fclose(definitions);
        std::fprintf(err, "travix-dump: %s is the definition file itself; it is not overwritten\n",
                     settings.outputPath);
        return Trouble;
    }
    // Large, for the module's fixed parts: not on the stack.
    DumpRun* run = static_cast<DumpRun*>(std::calloc(1, sizeof(DumpRun)));
    if (run == nullptr) {
        std::fclose(definitions);
        std::fprintf(err, "travix-dump: out of memory\n");
        return Trouble;
    }
    run->settings = &settings;
    run->out = out;
    run->err = err;
    startModule(run->module, settings.prefix);
    int status = readModule(*run, definitions);
    if (status == Written && !findDate(*run, definitions))
        status = Trouble;
    std::fclose(definitions);
    if (status == Written)
        status = writeOutput(*run);
    freeModule(run->module);
    std::free(run);
    return status;
}

} // namespace

int runDumpCommand(int argc, char** argv, std::FILE* out, std::FILE* err) {
    const DumpOptions options = parseDumpOptions(argc, argv);
    switch (options.action) {
    case DumpAction::Help:
        printDumpHelp(out);
        return std::fflush(out) == 0 ? Written : Trouble;
    case DumpAction::Version:
        std::fprintf(out, "travix-dump %s\n", TRAVIX_VERSION);
        return std::fflush(out) == 0 ? Written : Trouble;
    case DumpAction::Usage:
        std::fprintf(err, "travix-dump: %s\n%s", options.problem, DumpUsageLine);
        return Trouble;
    case DumpAction::Dump:
        break;
    }
    return dump(options.settings, out, err);
}
