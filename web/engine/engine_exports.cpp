// The page's engine: the programs' own runs, called in process on files the page puts in the
// in-memory file system. Each writes what the program would print into files the page reads back,
// and returns the program's exit status (-1 when an output file could not be opened).
#include "../../check/check_command.h"
#include "../../driver/conversion.h"
#include "../../dump/dump_command.h"
#include "tree_listing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The runs take argv as main does; they read it and never write it.
char* argument(const char* text) {
    return const_cast<char*>(text);
}

// The user's file name as an operand of travix-check and travix-dump: after "--", so that a name
// starting with '-' is not read as an option, and "-" as "./-", which is a file and not standard
// input.
const char* operand(const char* name) {
    return std::strcmp(name, "-") == 0 ? "./-" : name;
}

using Command = int (*)(int argc, char** argv, std::FILE* out, std::FILE* err);

// Runs a command whose output goes to `outPath` and whose trouble goes to `errPath`.
int runWithFiles(Command command, int argc, char** argv, const char* outPath, const char* errPath) {
    std::FILE* out = std::fopen(outPath, "wb");
    std::FILE* err = std::fopen(errPath, "wb");
    const int status = out != nullptr && err != nullptr ? command(argc, argv, out, err) : -1;
    if (out != nullptr)
        std::fclose(out);
    if (err != nullptr)
        std::fclose(err);
    return status;
}

} // namespace

extern "C" {

// travix DEFINITIONS MIB, its console text into CONSOLE.
int travixConvert(const char* definitions, const char* mib, const char* console) {
    std::FILE* consoleFile = std::fopen(console, "wb");
    if (consoleFile == nullptr)
        return -1;
    char* argv[] = {argument("travix"), argument(definitions), argument(mib), nullptr};
    const int status = runConversion(3, argv, consoleFile);
    std::fclose(consoleFile);
    return status;
}

// travix-check --format=json DEFINITIONS: the findings into FINDINGS, trouble into TROUBLE.
int travixCheck(const char* definitions, const char* findings, const char* trouble) {
    char* argv[] = {argument("travix-check"), argument("--format=json"), argument("--"),
                    argument(operand(definitions)), nullptr};
    return runWithFiles(runCheckCommand, 4, argv, findings, trouble);
}

// travix-dump DEFINITIONS, the strict SMIv2 module: into MODULE, findings and trouble into TROUBLE.
int travixDump(const char* definitions, const char* module, const char* trouble) {
    char* argv[] = {argument("travix-dump"), argument("--"), argument(operand(definitions)),
                    nullptr};
    return runWithFiles(runDumpCommand, 3, argv, module, trouble);
}

// The OID tree of DEFINITIONS into TREE (tree_listing.h); 0 when written, 1 when not.
int travixTree(const char* definitions, const char* tree) {
    std::FILE* in = std::fopen(definitions, "rb");
    std::FILE* out = std::fopen(tree, "wb");
    int status = -1;
    if (in != nullptr && out != nullptr)
        status = writeTreeListing(in, out) ? 0 : 1;
    if (in != nullptr)
        std::fclose(in);
    if (out != nullptr)
        std::fclose(out);
    return status;
}

} // extern "C"
