// One walk, recorded: the first program to walk the file walks it, with every finding admitted and
// kept; the other is told the same findings. The placed tree goes to travix-check (a copy, when it
// holds the annotations file to it), to the listing, then to travix-dump, which adds its own
// statements to it.
#include "page_run.h"

#include "../../check/annotation_findings.h"
#include "../../check/check_command.h"
#include "../../check/render.h"
#include "../../dump/dump_command.h"
#include "tree_listing.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace {

// A finding, or a remark after none, in the order the walk told them.
using Told = std::variant<Finding, Note>;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Recording {
    bool walked = false;
    CheckResult result = CheckResult::Read;
    int readError = 0;
    std::vector<Told> told;
    PlacedTree tree;
    bool lastTaker = false; // the next program to ask for the tree is the last, and may keep it
    double walkMs = 0;
};

Recording& recordingOf(Renderer& renderer) {
    return *static_cast<Recording*>(renderer.context);
}

void keepFinding(Renderer& renderer, const Finding& finding) {
    recordingOf(renderer).told.emplace_back(finding);
}

void keepRemark(Renderer& renderer, const Note& remark) {
    recordingOf(renderer).told.emplace_back(remark);
}

void ignoreRenderer(Renderer&) {}
void ignoreFileEnd(Renderer&, const char*, std::uint64_t) {}

const RenderFormat Keeper{"recording", false,         ignoreRenderer, keepFinding,
                          keepRemark,  ignoreFileEnd, ignoreRenderer};

void walkOnce(Recording& recording, std::FILE* file, const char* path) {
    Renderer keeper{&Keeper, nullptr, false, 0, &recording};
    // Nothing disabled, hidden or limited: each program's sink decides what it shows.
    FindingSink all{nullptr, path, 0, 0, false, false};
    all.renderer = &keeper;
    const Clock::time_point start = Clock::now();
    errno = 0;
    recording.result = checkDefinitionFile(file, all, nullptr, &recording.tree);
    recording.readError = errno;
    recording.walkMs = millisecondsSince(start);
    recording.walked = true;
}

// The walk each command asks for: done on the first call, told again on the next.
CheckResult walkRecorded(void* context, std::FILE* file, FindingSink& sink, PlacedTree* tree) {
    Recording& recording = *static_cast<Recording*>(context);
    if (!recording.walked)
        walkOnce(recording, file, sink.path);
    for (const Told& told : recording.told) {
        if (const Finding* finding = std::get_if<Finding>(&told))
            report(sink, *finding);
        else
            reportRemark(sink, std::get<Note>(told).place, std::get<Note>(told).message);
    }
    // A copy's names still point into the recorded tree's text, which outlives the command.
    if (tree != nullptr && recording.lastTaker)
        *tree = std::move(recording.tree);
    else if (tree != nullptr)
        *tree = recording.tree;
    errno = recording.readError;
    return recording.result;
}

char* argument(const char* text) {
    return const_cast<char*>(text);
}

// The user's file name as an operand (after "--", so that a name starting with '-' is not read as
// an option) or an option's value: "-" as "./-", which is a file and not standard input.
const char* operand(const char* name) {
    return std::strcmp(name, "-") == 0 ? "./-" : name;
}

// The program's words, then --annotations FILE when there is one (the option takes the next
// argument whatever it starts with), then the definition file as an operand; argv ends in null.
std::vector<char*> commandLine(std::initializer_list<const char*> words, const char* annotations,
                               const char* definitions) {
    std::vector<char*> argv;
    for (const char* word : words)
        argv.push_back(argument(word));
    if (annotations != nullptr) {
        argv.push_back(argument("--annotations"));
        argv.push_back(argument(annotations));
    }
    argv.push_back(argument("--"));
    argv.push_back(argument(definitions));
    argv.push_back(nullptr);
    return argv;
}

using Command = int (*)(int argc, char** argv, std::FILE* out, std::FILE* err,
                        const DefinitionWalk& walk);

int runWithFiles(Command command, std::vector<char*> argv, const char* outPath, const char* errPath,
                 const DefinitionWalk& walk) {
    std::FILE* out = std::fopen(outPath, "wb");
    std::FILE* err = std::fopen(errPath, "wb");
    const int argc = static_cast<int>(argv.size()) - 1;
    const int status =
        out != nullptr && err != nullptr ? command(argc, argv.data(), out, err, walk) : -1;
    if (out != nullptr)
        std::fclose(out);
    if (err != nullptr)
        std::fclose(err);
    return status;
}

// The annotations the tree shows, read as the programs read them; none when the file cannot be
// read (the programs say why).
const Annotations* treeAnnotations(const char* path, Annotations& annotations) {
    std::string text;
    if (path == nullptr || !readAnnotationsFile(path, text))
        return nullptr;
    std::vector<AnnotationFinding> ignored; // the programs report them
    readAnnotations(text, annotations, ignored);
    return &annotations;
}

int writeTree(const Recording& recording, const char* path, const Annotations* annotations) {
    if (!recording.walked || recording.result != CheckResult::Read)
        return 1;
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr)
        return -1;
    const bool written = writeTreeListing(recording.tree, annotations, out);
    return std::fclose(out) == 0 && written ? 0 : 1;
}

} // namespace

PageRun runPage(const PageFiles& files) {
    Recording recording;
    const DefinitionWalk walk{walkRecorded, &recording};
    PageRun run{};
    const char* name = operand(files.definitions);
    const bool annotated = files.annotations != nullptr && files.annotations[0] != '\0';
    const char* annotations = annotated ? operand(files.annotations) : nullptr;

    auto start = Clock::now();
    run.check = runWithFiles(runCheckCommand,
                             commandLine({"travix-check", "--format=json"}, annotations, name),
                             files.findings, files.checkTrouble, walk);
    run.checkMs = millisecondsSince(start);

    // Before travix-dump takes the tree and adds its own statements to it.
    start = Clock::now();
    Annotations shown;
    run.tree = writeTree(recording, files.tree, treeAnnotations(annotations, shown));
    run.treeMs = millisecondsSince(start);

    start = Clock::now();
    recording.lastTaker = true;
    run.dump = runWithFiles(runDumpCommand, commandLine({"travix-dump"}, annotations, name),
                            files.module, files.dumpTrouble, walk);
    run.dumpMs = millisecondsSince(start);
    run.walkMs = recording.walkMs;
    return run;
}
