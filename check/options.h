// travix-check's command line: [--werror] FILE..., --help, --version; "--" ends the options.
#pragma once

enum class CommandAction { Check, Help, Version, Usage };

struct CheckOptions {
    CommandAction action;
    bool warningsFail;   // --werror
    int fileCount;       // the files are the arguments nextFile gives, in order
    const char* unknown; // for Usage: the unknown option, or null when no file was given
};

CheckOptions parseCheckOptions(int argc, char** argv);

// Where the walk over the file arguments stands; start it at {1, false}.
struct FileArguments {
    int index;
    bool optionsEnded; // "--" has been passed
};

// The next file argument, in order, or null after the last. Options may stand before, between
// and after the files.
const char* nextFile(int argc, char** argv, FileArguments& at);

// The usage line and the help text.
extern const char* const UsageLine;
extern const char* const HelpText;
