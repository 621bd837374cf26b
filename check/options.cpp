// Options before and among the files; "--" ends them, so a file may start with '-'.
#include "options.h"

#include <cstring>

const char* const UsageLine = "Usage: travix-check [--werror] FILE...\n";

const char* const HelpText =
    "Checks travix definition files for what travix would write into a MIB that SNMP tools\n"
    "refuse or misread, and for records that would never reach the MIB. Each finding is a line\n"
    "FILE:LINE:COLUMN: error|warning: MESSAGE [check-name].\n"
    "\n"
    "  --werror   warnings fail the check too\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 no error, 1 an error (or a warning with --werror), 2 a file could not be\n"
    "read or the command line is wrong.\n";

CheckOptions parseCheckOptions(int argc, char** argv) {
    CheckOptions options{CommandAction::Check, false, {}, std::string()};
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (optionsEnded || argument[0] != '-' || argument[1] == '\0') {
            options.files.push_back(argument);
        } else if (std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (std::strcmp(argument, "--werror") == 0) {
            options.warningsFail = true;
        } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            options.action = CommandAction::Help;
            return options;
        } else if (std::strcmp(argument, "--version") == 0) {
            options.action = CommandAction::Version;
            return options;
        } else {
            options.action = CommandAction::Usage;
            options.problem = std::string("unknown option '") + argument + "'";
            return options;
        }
    }
    if (options.files.empty()) {
        options.action = CommandAction::Usage;
        options.problem = "no definition file given";
    }
    return options;
}
