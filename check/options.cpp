// Options before, among and after the files; "--" ends them, so a file may start with '-'.
#include "options.h"

#include <cstring>

namespace {

bool isOption(const char* argument) {
    return argument[0] == '-' && argument[1] != '\0';
}

} // namespace

const char* const UsageLine = "Usage: travix-check [--werror] [--baseline OLD] FILE...\n";

const char* const HelpText =
    "Checks travix definition files for what travix would write into a MIB that SNMP tools\n"
    "refuse or misread, and for records that would never reach the MIB. Each finding is a line\n"
    "FILE:LINE:COLUMN: error|warning: MESSAGE [check-name].\n"
    "\n"
    "  --werror        warnings fail the check too\n"
    "  --baseline OLD  released OIDs keep their meaning: every node and object of OLD, an\n"
    "                  earlier definition file or a MIB travix wrote from one, must keep its\n"
    "                  OID, and no OID of OLD may name another (errors oid-changed,\n"
    "                  oid-reused, oid-removed)\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Exit status: 0 no error, 1 an error (or a warning with --werror), 2 a file could not be\n"
    "read or the command line is wrong.\n";

const char* nextFile(int argc, char** argv, FileArguments& at) {
    for (; at.index < argc; ++at.index) {
        const char* argument = argv[at.index];
        if (!at.optionsEnded && std::strcmp(argument, "--") == 0) {
            at.optionsEnded = true;
        } else if (at.options != nullptr && at.index == at.options->baselineArgument) {
            continue; // --baseline's value, not a file to check
        } else if (at.optionsEnded || !isOption(argument)) {
            ++at.index;
            return argument;
        }
    }
    return nullptr;
}

CheckOptions parseCheckOptions(int argc, char** argv) {
    CheckOptions options{CommandAction::Check, false, nullptr, -1, 0, nullptr, nullptr};
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (optionsEnded || !isOption(argument)) {
            ++options.fileCount;
        } else if (std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (std::strcmp(argument, "--werror") == 0) {
            options.warningsFail = true;
        } else if (std::strncmp(argument, "--baseline=", 11) == 0) {
            options.baseline = argument + 11;
        } else if (std::strcmp(argument, "--baseline") == 0) {
            if (i + 1 >= argc) {
                options.action = CommandAction::Usage;
                options.missingValue = argument;
                return options;
            }
            options.baseline = argv[++i];
            options.baselineArgument = i;
        } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            options.action = CommandAction::Help;
            return options;
        } else if (std::strcmp(argument, "--version") == 0) {
            options.action = CommandAction::Version;
            return options;
        } else {
            options.action = CommandAction::Usage;
            options.unknown = argument;
            return options;
        }
    }
    if (options.fileCount == 0)
        options.action = CommandAction::Usage;
    return options;
}
