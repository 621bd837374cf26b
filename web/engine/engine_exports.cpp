// The page's engine: the programs' own runs, called in process on files the page puts in the
// in-memory file system. Each writes what the program would print into files the page reads back.
#include "../../driver/conversion.h"
#include "page_run.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace {

// The runs take argv as main does; they read it and never write it.
char* argument(const char* text) {
    return const_cast<char*>(text);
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

// travix-check --format=json DEFINITIONS, travix-dump DEFINITIONS and the OID tree, from one
// walk of the file (page_run.h), each with --annotations ANNOTATIONS unless that is empty; each
// part's exit status and time into REPORT, as JSON:
//   {"check": 0, "dump": 1, "tree": 0, "milliseconds": {"walk": .., "check": .., ...}}
// 0 when the report is written.
int travixPage(const char* definitions, const char* annotations, const char* findings,
               const char* checkTrouble, const char* module, const char* dumpTrouble,
               const char* tree, const char* report) {
    const PageRun run = runPage(
        PageFiles{definitions, findings, checkTrouble, module, dumpTrouble, tree, annotations});
    const nlohmann::json times{
        {"walk", run.walkMs}, {"check", run.checkMs}, {"dump", run.dumpMs}, {"tree", run.treeMs}};
    const std::string text = nlohmann::json{
        {"check", run.check},
        {"dump", run.dump},
        {"tree", run.tree},
        {"milliseconds", times}}.dump();
    std::FILE* out = std::fopen(report, "wb");
    if (out == nullptr)
        return -1;
    const bool written = std::fputs(text.c_str(), out) >= 0;
    return std::fclose(out) == 0 && written ? 0 : -1;
}

} // extern "C"
