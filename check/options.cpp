// travix-check's options, read by the reader both programs share (command_line.h).
#include "options.h"

#include "checks.h"
#include "command_line.h"
#include "messages.h"
#include "render.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The ids `take` switches on; each row of Options below hands one back through the argument's id.
enum Option {
    Werror,
    Help,
    Version,
    Baseline,
    Format,
    Color,
    Disable,
    MaxFindings,
    Annotations,
    BaselineAnnotations
};

// The rows marked true are exactly the options whose value `take` reads. Help is the only one with
// a one-letter form, 'h'.
constexpr OptionRow Options[] = {
    {0, "werror", false, Werror},          {'h', "help", false, Help},
    {0, "version", false, Version},        {0, "baseline", true, Baseline},
    {0, "format", true, Format},           {0, "color", true, Color},
    {0, "disable", true, Disable},         {0, "max-findings", true, MaxFindings},
    {0, "annotations", true, Annotations}, {0, "baseline-annotations", true, BaselineAnnotations},
};

// Setting the action to Usage ends parseCheckOptions' loop and skips every later test, since each
// one runs only while the action is Check. The problem kept is therefore the first one met.
void fail(CheckOptions& options, MessageId problem, const std::vector<MessageArg>& arguments = {}) {
    options.action = CommandAction::Usage;
    options.problem = messageText(problem, arguments);
}

// Splits the list at commas and sets one bit for each named check. For "a,b", the first piece runs
// up to the comma and the second from after it to the end. The first name findCheck does not know
// stops the list with a usage problem quoting that piece.
void takeDisabled(CheckOptions& options, const char* list) {
    for (const char* at = list; options.action != CommandAction::Usage;) {
        const char* comma = std::strchr(at, ',');
        const std::size_t length =
            comma != nullptr ? static_cast<std::size_t>(comma - at) : std::strlen(at);
        CheckId id;
        if (!findCheck(at, length, id)) {
            fail(options, MessageId::OptionNoCheckNamed, {std::string(at, length)});
            return;
        }
        // The bits are OR-ed in, so repeated --disable options add up rather than replace each
        // other.
        options.disabled |= std::uint64_t{1} << static_cast<unsigned>(id);
        if (comma == nullptr)
            return;
        at = comma + 1;
    }
}

// The most --max-findings takes: far past any file's findings.
constexpr std::uint64_t MostFindings = 9999999999999u;

// The options that take a value keep the pointer they are given. Help and Version change the
// action, which ends the loop at once. So "--help --bogus" prints the help, but "--bogus --help"
// is a usage error.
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
    case BaselineAnnotations:
        options.releasedAnnotations = value;
        return;
    // The format is checked against the renderers here. The colour only has to be one of three
    // words.
    case Format:
        options.format = value;
        if (findRenderFormat(value) == nullptr)
            fail(options, MessageId::OptionCheckFormatUnknown, {value});
        return;
    case Color:
        if (std::strcmp(value, "auto") == 0)
            options.colour = ColourChoice::Auto;
        else if (std::strcmp(value, "always") == 0)
            options.colour = ColourChoice::Always;
        else if (std::strcmp(value, "never") == 0)
            options.colour = ColourChoice::Never;
        else
            fail(options, MessageId::OptionColourUnknown, {value});
        return;
    case Disable:
        takeDisabled(options, value);
        return;
    // readDecimal is given MostFindings as its bound. Any value it refuses is reported as not a
    // number.
    case MaxFindings:
        if (!readDecimal(value, MostFindings, options.maxFindings))
            fail(options, MessageId::OptionMaxFindingsNotANumber, {value});
        return;
    }
}

} // namespace

void printCheckUsage(std::FILE* out) {
    std::fputs(messageInfo(MessageId::CheckUsage).text, out);
}

// After the help text, prints one line for each of the TravixCheckCount checks. Each line has the
// name padded to 18 columns and "(warning) " before the summary of a warning check.
void printCheckHelp(std::FILE* out) {
    printCheckUsage(out);
    std::fputs(messageInfo(MessageId::CheckHelp).text, out);
    for (std::size_t i = 0; i < TravixCheckCount; ++i)
        std::fprintf(out, "  %-18s %s%s\n", Checks[i].name,
                     Checks[i].severity == Severity::Warning ? "(warning) " : "",
                     Checks[i].summary);
    std::fputs(messageInfo(MessageId::CheckHelpEnd).text, out);
}

// The defaults are set before the loop, so the options given override them: "text" and
// DefaultMaxFindings (100).
CheckOptions parseCheckOptions(int argc, char** argv) {
    CheckOptions options{};
    options.action = CommandAction::Check;
    options.format = "text";
    options.maxFindings = DefaultMaxFindings;
    bool optionsEnded = false;
    CommandArgument argument{};
    for (int i = 1; options.action == CommandAction::Check &&
                    nextArgument(argc, argv, i, optionsEnded, Options, argument);) {
        // The operand just read is at i - 1, because nextArgument has already moved i past it.
        if (argument.kind == ArgumentKind::Operand)
            options.files.push_back(i - 1);
        else if (argument.kind == ArgumentKind::Option)
            take(options, argument.id, argument.value);
        else if (argument.kind == ArgumentKind::NeedsValue)
            fail(options, MessageId::OptionNeedsValue, {argument.text});
        else
            fail(options, MessageId::OptionUnknown, {argument.text});
    }
    // These tests of combinations run only when the loop ended on a clean Check. After --help or
    // --version, no file is required.
    if (options.action == CommandAction::Check && options.files.empty())
        fail(options, MessageId::OptionNoDefinitionFile);
    // An annotations file is keyed by one definition file's paths.
    if (options.action == CommandAction::Check && options.annotations != nullptr &&
        options.files.size() > 1)
        fail(options, MessageId::OptionAnnotationsWithFiles);
    // Released annotations are compared against current ones, so --baseline-annotations needs both
    // --baseline and --annotations.
    if (options.action == CommandAction::Check && options.releasedAnnotations != nullptr &&
        (options.baseline == nullptr || options.annotations == nullptr))
        fail(options, MessageId::OptionReleasedAnnotationsAlone);
    // Standard input is read once: by the baseline or by a file, not both.
    const bool baselineReadsStandardInput =
        options.baseline != nullptr && std::strcmp(options.baseline, "-") == 0;
    // For example, "--baseline - a.def -" fails at its second file.
    for (std::size_t i = 0; i < options.files.size() && options.action == CommandAction::Check; ++i)
        if (baselineReadsStandardInput && std::strcmp(argv[options.files[i]], "-") == 0)
            fail(options, MessageId::OptionBaselineTakesStandardInput);
    return options;
}
