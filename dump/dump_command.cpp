// Reads the file once, through travix-check's walk, which places every record with travix's own
// code and records what it placed in the module's tree; any error found stops the dump before a
// byte is written, and -o's file is written beside its place and moved there only when whole
// (standard output, a device or a pipe, however named, is written where it is).
#include "dump_command.h"
#include "../check/program_info.h"

#include "../check/annotation_findings.h"
#include "../check/definition_walk.h"
#include "../check/messages.h"
#include "../check/release_rules.h"
#include "../check/standard_input.h"
#include "../driver/file_names.h"
#include "../driver/same_file.h"
#include "conformance.h"
#include "dump_baseline.h"
#include "dump_options.h"
#include "file_system.h"
#include "formats.h"
#include "module_date.h"
#include "module_problems.h"
#include "standard_descriptors.h"
#include "tool_names.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <new>

namespace {

constexpr int Written = 0;
constexpr int Refused = 1;
constexpr int Trouble = 2;

const char* const Program = "travix-dump";

struct DumpRun {
    DumpSettings* settings = nullptr;
    std::FILE* out = nullptr;
    std::FILE* err = nullptr;
    const DefinitionWalk* walk = nullptr;
    DumpModule module;
    ModuleNaming naming{};
    ModuleDate date{};
    Annotations annotations;
    std::string annotationsText;
    ReleasedAnnotations releasedAnnotations; // path null without --baseline-annotations
};

// `what` a CONSOLE row with the file and the system's reason.
int trouble(std::FILE* err, MessageId what, const char* path) {
    tellTrouble(err, Program, what, {path, errno != 0 ? std::strerror(errno) : "unknown error"});
    return Trouble;
}

// The newest revision of the annotations file, else SOURCE_DATE_EPOCH, else the definition
// file's time of change.
bool findDate(DumpRun& run, std::FILE* definitions) {
    // The module's own history says when it was last changed, whatever the file's time.
    const std::vector<AnnotatedRevision>& revisions = run.annotations.module.revisions;
    if (!revisions.empty() && revisions.front().dateGiven) {
        const AnnotatedRevision& newest = revisions.front();
        run.date = ModuleDate{newest.year, newest.month, newest.day, 0, 0};
        return true;
    }
    std::int64_t seconds = 0;
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        if (!parseSourceDateEpoch(epoch, seconds)) {
            tellTrouble(run.err, Program, MessageId::SourceDateEpochNotANumber, {epoch});
            return false;
        }
        // A date to come draws smilint's "date ... in the future"; the one who set it means
        // reproducible output, which a date moved to the moment of the run would not be.
        if (seconds > static_cast<std::int64_t>(std::time(nullptr))) {
            tellTrouble(run.err, Program, MessageId::SourceDateEpochToCome, {epoch});
            return false;
        }
    } else if (!fileChangeTime(definitions, seconds)) {
        tellTrouble(run.err, Program, MessageId::ChangeTimeUnknown, {run.settings->definitionPath});
        return false;
    } else {
        // A file's time to come is a clock set wrong somewhere: the run's moment is the latest
        // the module can truly have been changed.
        const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
        seconds = seconds > now ? now : seconds;
    }
    run.date = moduleDateOf(seconds);
    return true;
}

// The annotations file held to the tree the walk placed; where the command line is silent, its
// [module] table names the module and its newest revision dates it.
void takeAnnotations(DumpRun& run, FindingSink& sink) {
    DumpSettings& settings = *run.settings;
    std::vector<AnnotationFinding> found;
    readAnnotations(run.annotationsText, run.annotations, found);
    checkAnnotations(run.annotations, run.module.tree, found);
    const ModuleAnnotation& module = run.annotations.module;
    if (settings.moduleName == nullptr && module.name.given)
        if (const char* owner = standardModuleOwner(module.name.text.c_str()))
            found.push_back(AnnotationFinding{
                MessageId::AnnotationModuleNameStandard,
                module.name.place,
                {escapedText(module.name.text.data(), module.name.text.size()), owner}});
    reportAnnotationFindings(sink, settings.annotationsPath, run.annotationsText, found);
    if (run.releasedAnnotations.path != nullptr)
        checkReleasedAnnotations(run.releasedAnnotations, run.annotations, run.module.tree,
                                 settings.annotationsPath, run.annotationsText, sink);
    const auto wanted = [](const char*& setting, const AnnotatedText& given) {
        if (setting == nullptr && given.given)
            setting = given.text.c_str();
    };
    wanted(settings.moduleName, module.name);
    wanted(settings.organization, module.organization);
    wanted(settings.contact, module.contactInfo);
    wanted(settings.description, module.description);
    if (!settings.prefixGiven && module.prefix.given) {
        settings.prefix = module.prefix.text.c_str();
        startModule(run.module, settings.prefix);
    }
}

// The objects the annotations make deprecated or obsolete get groups of their own.
void addAnnotatedGroups(DumpRun& run) {
    bool deprecated = false;
    bool obsolete = false;
    for (const auto& [path, object] : run.annotations.objects) {
        deprecated |= object.status.given && object.status.text == "deprecated";
        obsolete |= object.status.given && object.status.text == "obsolete";
    }
    addStatusGroups(run.module, deprecated, obsolete);
}

// Checks and collects; the status so far, Written when the module can be written.
int readModule(DumpRun& run, std::FILE* definitions) {
    DumpSettings& settings = *run.settings;
    // travix reports an unknown type letter on its console; the checker has findings for that, so
    // that console is none.
    // The checker's warnings are about travix's own MIB text, which this module does not share;
    // so are the errors of names that only travix's text spells badly: a hyphen pair or a
    // trailing hyphen ('a__b' is aB here), a keyword made of hyphenated words ('read.only' is
    // readOnly), a header's '_' ('my_corp' is myCorp), SMI's and pysmi's names as travix's text
    // spells them. The descriptors this module has are held to the same rules below.
    FindingSink sink{run.err, settings.definitionPath, 0, 0, true, false};
    for (const CheckId textOnly : {CheckId::HyphenName, CheckId::InvalidCharacter,
                                   CheckId::ReservedWord, CheckId::SmiName, CheckId::ToolCodeName})
        sink.disabled |= std::uint64_t{1} << static_cast<unsigned>(textOnly);
    // The released OIDs are read before the file: no finding is given against nothing.
    DumpBaseline baseline{};
    const bool guarded = settings.baselinePath != nullptr;
    if (guarded && !startDumpBaseline(baseline, settings.baselinePath, nullptr, run.err)) {
        freeDumpBaseline(baseline);
        return Trouble;
    }
    errno = 0;
    const CheckResult result =
        run.walk->walk(run.walk->context, definitions, sink, &run.module.tree);
    const PlacedTree& current = run.module.tree;
    const int readError = errno;
    const BaselineVerdict verdict =
        guarded && result == CheckResult::Read
            ? compareDumpBaseline(baseline, run.module.tree, sink, settings.definitionPath, run.err)
            : BaselineVerdict::Kept;
    if (guarded && verdict == BaselineVerdict::Kept)
        markReleased(baseline, run.module);
    freeDumpBaseline(baseline);
    if (result == CheckResult::ReadFailed) {
        errno = readError;
        return trouble(run.err, MessageId::CannotRead, settings.definitionPath);
    }
    if (result == CheckResult::OutOfMemory || run.module.tree.full) {
        tellTrouble(run.err, Program, MessageId::OutOfMemoryReading, {settings.definitionPath});
        return Trouble;
    }
    if (verdict == BaselineVerdict::Trouble)
        return Trouble;
    if (settings.annotationsPath != nullptr && !current.full)
        takeAnnotations(run, sink);
    if (sink.errors > 0)
        return Refused;
    if (settings.moduleName != nullptr)
        std::snprintf(run.naming.name, sizeof run.naming.name, "%s", settings.moduleName);
    else
        makeModuleName(run.module.tree.header, run.naming.name);
    addConformance(run.module, settings.conformanceArc);
    addAnnotatedGroups(run);
    addReleaseGroup(run.module);
    // The module's own warnings are shown: they are about what this module does in the tools.
    sink.hideWarnings = false;
    if (!findModuleProblems(run.module, run.naming.name, settings.moduleName != nullptr,
                            settings.conformanceArc, sink) ||
        run.module.tree.full) {
        tellTrouble(run.err, Program, MessageId::OutOfMemoryReading, {settings.definitionPath});
        return Trouble;
    }
    if (findFormat(settings.format)->keyedByNumber)
        findNumberProblems(run.module, sink);
    return sink.errors > 0 ? Refused : Written;
}

// Writes the format into `file` and flushes it, leaving it open; false when writing failed. A
// `fresh` file, opened for this, loses stdio's buffer to the stream's own; standard output, used
// before perhaps, keeps its buffering as it is.
bool writeFormat(const DumpRun& run, const ModuleOrder& order, std::FILE* file, bool fresh) {
    // Large, for its buffer: not on the stack.
    const std::unique_ptr<MibStream> stream(new (std::nothrow) MibStream());
    if (stream == nullptr)
        return false;
    resetMibStream(*stream);
    if (fresh)
        attachMibStream(*stream, file);
    else
        stream->file = file;
    // Without an annotations file the writers take nothing from it, as before there was one.
    const Annotations* annotations =
        run.settings->annotationsPath != nullptr ? &run.annotations : nullptr;
    const DumpInput input{&run.module,     &order,   run.settings,
                          run.naming.name, run.date, annotations};
    findFormat(run.settings->format)->write(input, *stream);
    releaseMibStream(*stream);
    return !stream->writeFailed;
}

// Writes a new file beside `target` and, once it is whole and on disk, puts it in the place of
// `target`; on any failure, or a signal that ends the program, the new file is removed.
int writeBeside(const DumpRun& run, const ModuleOrder& order, const char* target) {
    errno = 0;
    Replacement* replacement = startReplacement(target);
    if (replacement == nullptr)
        return trouble(run.err, MessageId::CannotWrite, target);
    if (!writeFormat(run, order, replacementStream(*replacement), true)) {
        const int error = errno;
        abandonReplacement(replacement);
        errno = error;
        return trouble(run.err, MessageId::CannotWrite, target);
    }
    if (!finishReplacement(replacement))
        return trouble(run.err, MessageId::CannotWrite, target);
    return Written;
}

// A device or a pipe cannot be replaced, only written.
int writeInPlace(const DumpRun& run, const ModuleOrder& order, const char* target) {
    errno = 0;
    // A text stream, as travix writes its MIB: lines end as the platform's text files do.
    std::FILE* file = openNamedFile(target, "w");
    if (file == nullptr)
        return trouble(run.err, MessageId::CannotWrite, target);
    bool written = writeFormat(run, order, file, true);
    const int error = errno;
    written = std::fclose(file) == 0 && written;
    if (!written && errno == 0)
        errno = error;
    return written ? Written : trouble(run.err, MessageId::CannotWrite, target);
}

// Whether -o names standard output: "-", or the very file, pipe or device standard output is
// (/dev/stdout, or the file it is redirected to), which opening again would truncate or
// misplace, and renaming over would take from the shell's redirection.
bool namesStandardOutput(const DumpRun& run, const char* target) {
    return target == nullptr || std::strcmp(target, "-") == 0 || namesOpenFile(target, run.out);
}

// To standard output, to a device or pipe in place, or to a file beside -o's that takes its
// place once whole.
int writeOutput(const DumpRun& run) {
    ModuleOrder order;
    if (!buildModuleOrder(run.module, order)) {
        tellTrouble(run.err, Program, MessageId::OutOfMemory);
        return Trouble;
    }
    const char* target = run.settings->outputPath;
    int status = Written;
    if (namesStandardOutput(run, target)) {
        errno = 0;
        if (!writeFormat(run, order, run.out, false))
            status = trouble(run.err, MessageId::CannotWrite, "standard output");
    } else if (!isPlainFileOrAbsent(target)) {
        status = writeInPlace(run, order, target);
    } else {
        status = writeBeside(run, order, target);
    }
    return status;
}

// "-" is standard input, read in binary as a file is; messages call it <stdin>, as travix-check
// does.
const char* const StandardInputName = "<stdin>";

std::FILE* openDefinitions(const char* path) {
    if (std::strcmp(path, "-") == 0)
        return useStandardInputInBinary() ? stdin : nullptr;
    return openNamedFile(path, "rb");
}

int dump(DumpSettings settings, std::FILE* out, std::FILE* err, const DefinitionWalk& walk) {
    const bool standardInput = std::strcmp(settings.definitionPath, "-") == 0;
    if (standardInput)
        settings.definitionPath = StandardInputName;
    errno = 0;
    // Binary, as travix reads it: the line reader's rules are the only ones on every platform.
    std::FILE* definitions = openDefinitions(standardInput ? "-" : settings.definitionPath);
    if (definitions == nullptr)
        return trouble(err, MessageId::CannotOpen, settings.definitionPath);
    // Through any name or link: the new file beside it is made exclusively, so it is never the
    // definition file either.
    const char* target = settings.outputPath;
    if (target != nullptr && std::strcmp(target, "-") != 0 && namesOpenFile(target, definitions)) {
        if (!standardInput)
            std::fclose(definitions);
        tellTrouble(err, Program, MessageId::OutputIsDefinitionFile, {target});
        return Trouble;
    }
    // Large, for the module's fixed parts: not on the stack.
    DumpRun* run = new (std::nothrow) DumpRun;
    if (run == nullptr) {
        if (!standardInput)
            std::fclose(definitions);
        tellTrouble(err, Program, MessageId::OutOfMemory);
        return Trouble;
    }
    run->settings = &settings;
    run->out = out;
    run->err = err;
    run->walk = &walk;
    startModule(run->module, settings.prefix);
    int status = Written;
    if (settings.annotationsPath != nullptr &&
        !readAnnotationsFile(settings.annotationsPath, run->annotationsText))
        status = trouble(err, MessageId::CannotRead, settings.annotationsPath);
    if (status == Written && settings.releasedAnnotationsPath != nullptr &&
        !readReleasedAnnotations("travix-dump", settings.releasedAnnotationsPath,
                                 run->releasedAnnotations, err))
        status = Trouble;
    if (status == Written)
        status = readModule(*run, definitions);
    if (status == Written && !findDate(*run, definitions))
        status = Trouble;
    if (!standardInput)
        std::fclose(definitions);
    if (status == Written)
        status = writeOutput(*run);
    delete run;
    return status;
}

} // namespace

int runDumpCommand(int argc, char** argv, std::FILE* out, std::FILE* err,
                   const DefinitionWalk& walk) {
    const DumpOptions options = parseDumpOptions(argc, argv);
    switch (options.action) {
    case DumpAction::Help:
        printDumpHelp(out);
        return std::fflush(out) == 0 ? Written : Trouble;
    case DumpAction::Version:
        std::fprintf(out, "travix-dump %s\n", ProgramVersion);
        return std::fflush(out) == 0 ? Written : Trouble;
    case DumpAction::Usage:
        std::fprintf(err, "travix-dump: %s\n", options.problem.c_str());
        printDumpUsage(err);
        return Trouble;
    case DumpAction::Dump:
        break;
    }
    return dump(options.settings, out, err, walk);
}
