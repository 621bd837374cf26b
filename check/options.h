// travix-check's command line: [--werror] [--baseline OLD] FILE..., --help, --version; "--" ends
// the options.
#pragma once

enum class CommandAction { Check, Help, Version, Usage };

struct CheckOptions {
    CommandAction action;
    bool warningsFail;        // --werror
    const char* baseline;     // --baseline's file, or null
    int baselineArgument;     // the index of --baseline's value when it is an argument of its own
    int fileCount;            // the files are the arguments nextFile gives, in order
    const char* unknown;      // for Usage: the unknown option, or null when no file was given
    const char* missingValue; // for Usage: an option given without its value
};

CheckOptions parseCheckOptions(int argc, char** argv);

// Where the walk over the file arguments stands; start it at {1, false, options}.
struct FileArguments {
    int index;
    bool optionsEnded; // "--" has been passed
    const CheckOptions* options;
};

// The next file argument, in order, or null after the last. Options may stand before, between
// and after the files.
const char* nextFile(int argc, char** argv, FileArguments& at);

// The usage line and the help text.
extern const char* const UsageLine;
extern const char* const HelpText;
