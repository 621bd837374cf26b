// travix-check's command line: [--werror] FILE..., --help, --version.
#pragma once

#include <string>
#include <vector>

enum class CommandAction { Check, Help, Version, Usage };

struct CheckOptions {
    CommandAction action;
    bool warningsFail;              // --werror
    std::vector<const char*> files; // in the order given
    std::string problem;            // for Usage: what is wrong with the command line
};

CheckOptions parseCheckOptions(int argc, char** argv);

// The usage line and the help text.
extern const char* const UsageLine;
extern const char* const HelpText;
