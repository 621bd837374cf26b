// travix-check's options, read by the reader both programs share (command_line.h).
#include "options.h"

#include "checks.h"
#include "command_line.h"
#include "render.h"

#include <cstdlib>
#include <cstring>

namespace {

enum Option { Werror, Help, Version, Baseline, Format, Color, Disable, MaxFindings, Annotations };

constexpr OptionRow Options[] = {
    {0, "werror", false, Werror},          {'h', "help", false, Help},
    {0, "version", false, Version},        {0, "baseline", true, Baseline},
    {0, "format", true, Format},           {0, "color", true, Color},
    {0, "disable", true, Disable},         {0, "max-findings", true, MaxFindings},
    {0, "annotations", true, Annotations},
};

void fail(CheckOptions& options, const char* format, const char* what) {
    options.action = CommandAction::Usage;
    std::snprintf(options.problem, sizeof options.problem, format, what);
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

// The most --max-findings takes: far past any file's findings.
constexpr std::uint64_t MostFindings = 9999999999999u;

void take(CheckOptions& options, int id, const char* value) {
    switch (id) {
    case Werror:
        options.warningsFail = true;
        return;
    case Help:
        options.action = CommandAction::Help;
        return;
    case Version:
        options.action = CommandAction::Version;
        return;
    case Baseline:
        options.baseline = value;
        return;
    case Annotations:
        options.annotations = value;
        return;
    case Format:
        options.format = value;
        if (findRenderFormat(value) == nullptr)
            fail(options, "unknown format '%s' (text, json or sarif)", value);
        return;
    case Color:
        if (std::strcmp(value, "auto") == 0)
            options.colour = ColourChoice::Auto;
        else if (std::strcmp(value, "always") == 0)
            options.colour = ColourChoice::Always;
        else if (std::strcmp(value, "never") == 0)
            options.colour = ColourChoice::Never;
        else
            fail(options, "--color takes auto, always or never, not '%s'", value);
        return;
    case Disable:
        takeDisabled(options, value);
        return;
    case MaxFindings:
        if (!readDecimal(value, MostFindings, options.maxFindings))
            fail(options, "--max-findings takes a number, not '%s'", value);
        return;
    }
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
        "  --annotations=TOML    check the annotations file of the (one) definition file too:\n"
        "                        every path it names, and every description, syntax, range,\n"
        "                        size, named number and default it gives, as a module takes them\n"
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
    bool optionsEnded = false;
    CommandArgument argument{};
    for (int i = 1; options.action == CommandAction::Check &&
                    nextArgument(argc, argv, i, optionsEnded, Options, argument);) {
        if (argument.kind == ArgumentKind::Operand)
            options.files.push_back(i - 1);
        else if (argument.kind == ArgumentKind::Option)
            take(options, argument.id, argument.value);
        else if (argument.kind == ArgumentKind::NeedsValue)
            fail(options, "option '%s' needs a value", argument.text);
        else
            fail(options, "unknown option '%s'", argument.text);
    }
    if (options.action == CommandAction::Check && options.files.empty())
        fail(options, "%s", "no definition file given");
    // An annotations file is keyed by one definition file's paths.
    if (options.action == CommandAction::Check && options.annotations != nullptr &&
        options.files.size() > 1)
        fail(options, "%s", "--annotations goes with one definition file, whose paths it names");
    // Standard input is read once: by the baseline or by a file, not both.
    const bool baselineReadsStandardInput =
        options.baseline != nullptr && std::strcmp(options.baseline, "-") == 0;
    for (std::size_t i = 0; i < options.files.size() && options.action == CommandAction::Check; ++i)
        if (baselineReadsStandardInput && std::strcmp(argv[options.files[i]], "-") == 0)
            fail(options, "%s",
                 "--baseline - reads standard input; the definition files must then be named");
    return options;
}
