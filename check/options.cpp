// Options take their value after '=' or as the next argument (--baseline OLD); "--" ends them,
// so a file may start with '-'.
#include "options.h"

#include "checks.h"
#include "render.h"

#include <cstdlib>
#include <cstring>

namespace {

bool isOption(const char* argument) {
    return argument[0] == '-' && argument[1] != '\0';
}

void fail(CheckOptions& options, const char* format, const char* what) {
    options.action = CommandAction::Usage;
    std::snprintf(options.problem, sizeof options.problem, format, what);
}

// The value of `--name=value` or `--name value`; null when `argument` is not that option.
const char* valueOf(const char* argument, const char* name, int argc, char** argv, int& i,
                    CheckOptions& options) {
    const std::size_t length = std::strlen(name);
    if (std::strncmp(argument, name, length) != 0)
        return nullptr;
    if (argument[length] == '=')
        return argument + length + 1;
    if (argument[length] != '\0')
        return nullptr;
    if (i + 1 >= argc) {
        fail(options, "option '%s' needs a value", name);
        return nullptr;
    }
    return argv[++i];
}

void takeDisabled(CheckOptions& options, const char* list) {
    for (const char* at = list; options.action != CommandAction::Usage;) {
        const char* comma = std::strchr(at, ',');
        const std::size_t length =
            comma != nullptr ? static_cast<std::size_t>(comma - at) : std::strlen(at);
        CheckId id;
        if (!findCheck(at, length, id)) {
            char name[128];
            std::snprintf(name, sizeof name, "%.*s", static_cast<int>(length < 100 ? length : 100),
                          at);
            fail(options, "no check named '%s' (see --help)", name);
            return;
        }
        options.disabled |= std::uint64_t{1} << static_cast<unsigned>(id);
        if (comma == nullptr)
            return;
        at = comma + 1;
    }
}

bool takeCount(const char* text, std::uint64_t& count) {
    if (*text == '\0')
        return false;
    std::uint64_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9' || value > 1000000000000u)
            return false;
        value = value * 10 + static_cast<std::uint64_t>(*c - '0');
    }
    count = value;
    return true;
}

} // namespace

const char* const UsageLine =
    "Usage: travix-check [--werror] [--baseline OLD] [--format=text|json|sarif]\n"
    "                    [--color=auto|always|never] [--disable=CHECK,...] [--max-findings=N]\n"
    "                    FILE...\n";

void printCheckHelp(std::FILE* out) {
    std::fputs(UsageLine, out);
    std::fputs(
        "\n"
        "Checks travix definition files for what travix would write into a MIB that SNMP tools\n"
        "refuse or misread, and for records that would never reach the MIB. Each finding is a "
        "line\n"
        "FILE:LINE:COLUMN: error|warning: MESSAGE [check-name], then the line and a caret.\n"
        "A FILE of - is standard input.\n"
        "\n"
        "  --werror              warnings fail the check too\n"
        "  --baseline OLD        released OIDs keep their meaning: every node and object of OLD\n"
        "                        (an earlier definition file, a MIB travix wrote from one, or the\n"
        "                        module travix-dump wrote; a pipe, or - for standard input) must\n"
        "                        keep its OID, and no OID of OLD may name another\n"
        "  --format=FORMAT       text (the default), json, or sarif (SARIF 2.1.0)\n"
        "  --color=WHEN          auto (the default: on a terminal, unless NO_COLOR is set),\n"
        "                        always or never\n"
        "  --disable=CHECK,...   neither show nor count these checks' findings\n"
        "  --max-findings=N      show at most N findings a file in text, and how many more there\n"
        "                        are (default 100; 0 shows all); JSON and SARIF hold them all\n"
        "  --help                show this help and exit\n"
        "  --version             show the version and exit\n"
        "\n"
        "Checks:\n",
        out);
    for (std::size_t i = 0; i < TravixCheckCount; ++i)
        std::fprintf(out, "  %-18s %s%s\n", Checks[i].name,
                     Checks[i].severity == Severity::Warning ? "(warning) " : "",
                     Checks[i].summary);
    std::fputs("\n"
               "Exit status: 0 no error, 1 an error (or a warning with --werror), 2 a file could\n"
               "not be read or the command line is wrong.\n",
               out);
}

CheckOptions parseCheckOptions(int argc, char** argv) {
    CheckOptions options{};
    options.action = CommandAction::Check;
    options.format = "text";
    options.maxFindings = DefaultMaxFindings;
    options.files =
        static_cast<int*>(std::malloc(sizeof(int) * static_cast<std::size_t>(argc + 1)));
    if (options.files == nullptr) {
        fail(options, "%s", "out of memory");
        return options;
    }
    bool optionsEnded = false;
    for (int i = 1; i < argc && options.action == CommandAction::Check; ++i) {
        const char* argument = argv[i];
        const char* value = nullptr;
        if (optionsEnded || !isOption(argument)) {
            options.files[options.fileCount++] = i;
        } else if (std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (std::strcmp(argument, "--werror") == 0) {
            options.warningsFail = true;
        } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            options.action = CommandAction::Help;
        } else if (std::strcmp(argument, "--version") == 0) {
            options.action = CommandAction::Version;
        } else if ((value = valueOf(argument, "--baseline", argc, argv, i, options))) {
            options.baseline = value;
        } else if ((value = valueOf(argument, "--format", argc, argv, i, options))) {
            options.format = value;
            if (findRenderFormat(value) == nullptr)
                fail(options, "unknown format '%s' (text, json or sarif)", value);
        } else if ((value = valueOf(argument, "--color", argc, argv, i, options))) {
            if (std::strcmp(value, "auto") == 0)
                options.colour = ColourChoice::Auto;
            else if (std::strcmp(value, "always") == 0)
                options.colour = ColourChoice::Always;
            else if (std::strcmp(value, "never") == 0)
                options.colour = ColourChoice::Never;
            else
                fail(options, "--color takes auto, always or never, not '%s'", value);
        } else if ((value = valueOf(argument, "--disable", argc, argv, i, options))) {
            takeDisabled(options, value);
        } else if ((value = valueOf(argument, "--max-findings", argc, argv, i, options))) {
            if (!takeCount(value, options.maxFindings))
                fail(options, "--max-findings takes a number, not '%s'", value);
        } else if (options.action == CommandAction::Check) {
            fail(options, "unknown option '%s'", argument);
        }
    }
    if (options.action == CommandAction::Check && options.fileCount == 0)
        fail(options, "%s", "no definition file given");
    // Standard input is read once: by the baseline or by a file, not both.
    const bool baselineReadsStandardInput =
        options.baseline != nullptr && std::strcmp(options.baseline, "-") == 0;
    for (int i = 0; i < options.fileCount && options.action == CommandAction::Check; ++i)
        if (baselineReadsStandardInput && std::strcmp(argv[options.files[i]], "-") == 0)
            fail(options, "%s",
                 "--baseline - reads standard input; the definition files must then be named");
    return options;
}

void freeCheckOptions(CheckOptions& options) {
    std::free(options.files);
    options.files = nullptr;
}
