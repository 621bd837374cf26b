// Runs the checks the command line asks for and turns their findings into an exit status.
#include "check_command.h"
#include "program_info.h"

#include "../driver/file_names.h"
#include "annotation_findings.h"
#include "baseline.h"
#include "baseline_source.h"
#include "definition_walk.h"
#include "messages.h"
#include "options.h"
#include "release_rules.h"
#include "render.h"
#include "standard_input.h"
#include "terminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int Clean = 0;
constexpr int Failed = 1;
constexpr int Trouble = 2;

// What checking the files shares: where findings and trouble go, the baseline's OIDs when there
// is one, and who walks each file.
struct Checking {
    const CheckOptions& options;
    std::FILE* out;
    std::FILE* err;
    const char* baselinePath;
    const char* baselineName; // as findings name it: <stdin> for -
    PlacedTree released;
    ReleasedAnnotations releasedAnnotations; // path null without --baseline-annotations
    Renderer renderer;
    const DefinitionWalk& walk;
};

// "-" is standard input, read in binary as a file is; findings call it <stdin>.
const char* const StandardInputName = "<stdin>";

std::FILE* openDefinitions(const char* path) {
    if (std::strcmp(path, "-") == 0)
        return useStandardInputInBinary() ? stdin : nullptr;
    return openNamedFile(path, "rb");
}

// Reads the file exactly as travix does: opened in binary, so that the line reader's rules are the
// only ones on every platform. With a baseline, the OIDs it places are compared with it.
int checkFile(Checking& checking, const char* argument) {
    const bool standardInput = std::strcmp(argument, "-") == 0;
    const char* path = standardInput ? StandardInputName : argument;
    std::FILE* file = openDefinitions(argument);
    if (file == nullptr) {
        tellTrouble(checking.err, "travix-check", MessageId::CannotOpen,
                    {path, std::strerror(errno)});
        return Trouble;
    }
    const char* annotationsPath = checking.options.annotations;
    std::string annotationsText;
    if (annotationsPath != nullptr && !readAnnotationsFile(annotationsPath, annotationsText)) {
        tellTrouble(checking.err, "travix-check", MessageId::CannotRead,
                    {annotationsPath, errno != 0 ? std::strerror(errno) : "read error"});
        if (!standardInput)
            std::fclose(file);
        return Trouble;
    }
    FindingSink sink{checking.out, path, 0, 0, false, false};
    sink.renderer = &checking.renderer;
    sink.disabled = checking.options.disabled;
    sink.limit = checking.options.maxFindings;
    PlacedTree current;
    const bool keepTree = checking.baselinePath != nullptr || annotationsPath != nullptr;
    errno = 0;
    const CheckResult result =
        checking.walk.walk(checking.walk.context, file, sink, keepTree ? &current : nullptr);
    const int readError = errno;
    if (!standardInput)
        std::fclose(file);
    // The annotations are held to what the walk placed: after the file's own findings.
    if (annotationsPath != nullptr && result == CheckResult::Read && !current.full) {
        Annotations annotations;
        std::vector<AnnotationFinding> found;
        readAnnotations(annotationsText, annotations, found);
        checkAnnotations(annotations, current, found);
        reportAnnotationFindings(sink, annotationsPath, annotationsText, found);
        if (checking.releasedAnnotations.path != nullptr)
            checkReleasedAnnotations(checking.releasedAnnotations, annotations, current,
                                     annotationsPath, annotationsText, sink);
    }
    BaselineOutcome outcome = BaselineOutcome::Compared;
    std::string otherDevice;
    if (result == CheckResult::Read && checking.baselinePath != nullptr)
        outcome = current.full ? BaselineOutcome::OutOfMemory
                               : compareWithBaseline(checking.released, checking.baselineName,
                                                     current, sink, otherDevice);
    if (outcome == BaselineOutcome::Compared && result == CheckResult::Read &&
        checking.baselinePath != nullptr)
        checkReleasedTypes(checking.released, checking.baselineName, current, sink);
    finishFindings(sink);
    if (outcome == BaselineOutcome::OtherDevice) {
        // Nothing of the file can be compared: one error, not a finding on every record.
        tellTrouble(checking.err, "travix-check", MessageId::NotOfBaselineDevice,
                    {path, checking.baselineName, otherDevice});
        return Trouble;
    }
    if (result == CheckResult::ReadFailed) {
        tellTrouble(checking.err, "travix-check", MessageId::CannotRead,
                    {path, readError != 0 ? std::strerror(readError) : "read error"});
        return Trouble;
    }
    if (result == CheckResult::OutOfMemory || outcome == BaselineOutcome::OutOfMemory) {
        tellTrouble(checking.err, "travix-check", MessageId::OutOfMemoryChecking, {path});
        return Trouble;
    }
    return sink.errors > 0 || (checking.options.warningsFail && sink.warnings > 0) ? Failed : Clean;
}

bool useColour(const CheckOptions& options, std::FILE* out);

// Checks every file in turn, each against the baseline when there is one; one renderer for all.
int checkFiles(const CheckOptions& options, char** argv, std::FILE* out, std::FILE* err,
               const DefinitionWalk& walk) {
    // travix reports an unknown type letter on its console; the checker has findings for that, so
    // that console is none (opening a null device would fail in a root without /dev).
    std::FILE* const console = nullptr;
    const char* baselineName =
        options.baseline != nullptr && std::strcmp(options.baseline, "-") == 0 ? StandardInputName
                                                                               : options.baseline;
    Checking checking{options, out, err, options.baseline, baselineName, {}, {}, {}, walk};
    // Without its baseline, no file is checked: a check against nothing would pass them all.
    int status = Clean;
    if (options.baseline != nullptr &&
        !readBaseline("travix-check", options.baseline, checking.released, console, err))
        status = Trouble;
    if (status != Trouble && options.releasedAnnotations != nullptr &&
        !readReleasedAnnotations("travix-check", options.releasedAnnotations,
                                 checking.releasedAnnotations, err))
        status = Trouble;
    if (status != Trouble) {
        startRenderer(checking.renderer, *findRenderFormat(options.format), out,
                      useColour(options, out));
        for (const int file : options.files) {
            const int fileStatus = checkFile(checking, argv[file]);
            if (fileStatus > status)
                status = fileStatus;
        }
        endRenderer(checking.renderer);
    }
    return status;
}

// Colour on a terminal that takes it, unless NO_COLOR asks for none; --color decides first.
bool useColour(const CheckOptions& options, std::FILE* out) {
    if (options.colour != ColourChoice::Auto)
        return options.colour == ColourChoice::Always;
    const char* noColour = std::getenv("NO_COLOR");
    return (noColour == nullptr || *noColour == '\0') && isColourTerminal(out);
}

} // namespace

int runCheckCommand(int argc, char** argv, std::FILE* out, std::FILE* err,
                    const DefinitionWalk& walk) {
    CheckOptions options = parseCheckOptions(argc, argv);
    int status = Clean;
    switch (options.action) {
    case CommandAction::Help:
        printCheckHelp(out);
        break;
    case CommandAction::Version:
        std::fprintf(out, "travix-check %s\n", ProgramVersion);
        break;
    case CommandAction::Usage:
        std::fprintf(err, "travix-check: %s\n", options.problem.c_str());
        printCheckUsage(err);
        status = Trouble;
        break;
    case CommandAction::Check:
        status = checkFiles(options, argv, out, err, walk);
        break;
    }
    if (std::fflush(out) != 0 && status == Clean)
        status = Trouble;
    return status;
}
