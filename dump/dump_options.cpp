// travix-dump's options, read by the reader both programs share (check/command_line.h).
#include "dump_options.h"

#include "../check/command_line.h"
#include "../check/messages.h"
#include "../check/name_rules.h"
#include "conformance.h"
#include "formats.h"
#include "tool_names.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Each enumerator is the id an option row hands back in argument.id, and parseDumpOptions turns
// that id back into a Takes. Help and Version are negative, so they never equal an enumerator,
// which starts at 0.
enum class Takes {
    Format,
    Output,
    Module,
    Prefix,
    Organization,
    Contact,
    Description,
    Arc,
    Baseline,
    Annotations,
    BaselineAnnotations
};

// Help and version take no value; the others do.
constexpr int Help = -1;
constexpr int Version = -2;

constexpr int option(Takes takes) {
    return static_cast<int>(takes);
}

// Each row's last field is the id nextArgument returns for that option: a Takes value, or Help or
// Version. Only those two rows take no value.
constexpr OptionRow Options[] = {
    {'f', "format", true, option(Takes::Format)},
    {'o', "output", true, option(Takes::Output)},
    {'m', "module", true, option(Takes::Module)},
    {'p', "prefix", true, option(Takes::Prefix)},
    {0, "organization", true, option(Takes::Organization)},
    {0, "contact", true, option(Takes::Contact)},
    {0, "description", true, option(Takes::Description)},
    {0, "conformance-arc", true, option(Takes::Arc)},
    {0, "baseline", true, option(Takes::Baseline)},
    {0, "annotations", true, option(Takes::Annotations)},
    {0, "baseline-annotations", true, option(Takes::BaselineAnnotations)},
    {'h', "help", false, Help},
    {0, "version", false, Version},
};

// Setting Usage ends the loop in parseDumpOptions, and the checks after it run only while the
// action is still Dump. So the first problem found is the one reported.
void fail(DumpOptions& options, MessageId problem, const std::vector<MessageArg>& arguments = {}) {
    options.action = DumpAction::Usage;
    options.problem = messageText(problem, arguments);
}

// SMIv2 text is printable ASCII, and a '"' would end it.
bool isModuleText(const char* text) {
    // Bytes below 0x20 (tab and newline among them), DEL and every byte of 0x80 or more (so any
    // UTF-8 letter) are refused. An empty text passes here, and takeModuleText refuses it.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c)
        if (*c < 0x20 || *c >= 0x7f || *c == '"')
            return false;
    return true;
}

// A descriptor is the prefix and at least one character more, 64 at most in all.
bool endsWithMib(const char* name) {
    const std::size_t length = std::strlen(name);
    // The length must be over 4, so "-MIB" alone fails while "A-MIB" passes. strcmp is
    // case-sensitive, so "a-mib" fails.
    return length > 4 && std::strcmp(name + length - 4, "-MIB") == 0;
}

bool isPrefix(const char* text) {
    const std::size_t length = std::strlen(text);
    // A prefix must be shorter than MaxDescriptorLength, leaving room for at least one more
    // character. The empty text passes because the loop never runs, which is how the default "" is
    // allowed.
    if (length >= MaxDescriptorLength)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        // The first character must be a lowercase letter, and the rest letters or digits. "acme2"
        // passes, while "2acme" and "acme-x" fail.
        if (i == 0 ? !lower : !(lower || upper || digit))
            return false;
    }
    return true;
}

// What the tools say of the module a name of -m gives, beyond SMIv2's rules.
void takeModuleName(DumpOptions& options, const char* name) {
    // The checks run in this order and stop at the first that fails. moduleNameProblem's text goes
    // into the message.
    if (const char* problem = moduleNameProblem(name)) {
        fail(options, MessageId::OptionModuleNameNotAllowed, {problem});
    } else if (isReservedWord(name, std::strlen(name))) {
        fail(options, MessageId::OptionModuleNameIsKeyword, {name});
    } else if (const char* owner = standardModuleOwner(name)) {
        fail(options, MessageId::OptionModuleNameIsStandard, {name, owner});
    } else if (!endsWithMib(name)) {
        fail(options, MessageId::OptionModuleNameWithoutMib, {name});
    }
}

// The longest texts net-snmp reads whole: a longer one draws "string too long" and is cut.
constexpr std::size_t MaxOrganizationLength = 127;
constexpr std::size_t MaxModuleTextLength = 4095;

// False, with the problem told, when the tools would not take `text` whole.
bool takeModuleText(DumpOptions& options, Takes takes, const char* text) {
    const std::size_t length = std::strlen(text);
    // Only the three text cases call this, so any other value is taken to be --description.
    const char* const what = takes == Takes::Organization ? "--organization"
                             : takes == Takes::Contact    ? "--contact"
                                                          : "--description";
    // A length equal to the limit is taken. For example, a 128-character --organization fails with
    // 128 over 127.
    const std::size_t most =
        takes == Takes::Organization ? MaxOrganizationLength : MaxModuleTextLength;
    if (length == 0)
        fail(options, MessageId::OptionTextEmpty, {what});
    else if (length > most)
        fail(options, MessageId::OptionTextTooLong, {what, length, most});
    return length > 0 && length <= most;
}

bool parseArc(const char* text, std::int32_t& arc) {
    std::uint64_t value = 0;
    // The bound is INT32_MAX, so the cast below cannot overflow. On failure `arc` is not written
    // and keeps its default.
    if (!readDecimal(text, 2147483647, value))
        return false;
    arc = static_cast<std::int32_t>(value);
    return true;
}

// -f, -m and -p store their value before checking it, while the three texts are stored only once
// they pass. The paths are taken without checks here. Giving an option again overwrites the
// earlier value.
void take(DumpOptions& options, Takes takes, const char* value) {
    DumpSettings& settings = options.settings;
    switch (takes) {
    case Takes::Format:
        settings.format = value;
        if (findFormat(value) == nullptr)
            fail(options, MessageId::OptionDumpFormatUnknown, {value});
        return;
    case Takes::Output:
        settings.outputPath = value;
        return;
    case Takes::Module:
        settings.moduleName = value;
        takeModuleName(options, value);
        return;
    case Takes::Prefix:
        settings.prefix = value;
        // Set even for an empty -p, which isPrefix accepts.
        settings.prefixGiven = true;
        if (!isPrefix(value))
            fail(options, MessageId::OptionPrefixNotAllowed, {value});
        return;
    case Takes::Organization:
    case Takes::Contact:
    case Takes::Description:
        // Printability is checked first: a text that is both unprintable and too long reports only
        // that it is unprintable.
        if (!isModuleText(value)) {
            fail(options, MessageId::OptionTextNotPrintable);
            return;
        }
        if (!takeModuleText(options, takes, value))
            return;
        (takes == Takes::Organization ? settings.organization
         : takes == Takes::Contact    ? settings.contact
                                      : settings.description) = value;
        return;
    case Takes::Baseline:
        settings.baselinePath = value;
        return;
    case Takes::Annotations:
        settings.annotationsPath = value;
        return;
    case Takes::BaselineAnnotations:
        settings.releasedAnnotationsPath = value;
        return;
    case Takes::Arc:
        if (!parseArc(value, settings.conformanceArc))
            fail(options, MessageId::OptionConformanceArcNotANumber, {value});
        return;
    }
}

} // namespace

void printDumpUsage(std::FILE* out) {
    std::fputs(messageInfo(MessageId::DumpUsage).text, out);
}

void printDumpHelp(std::FILE* out) {
    printDumpUsage(out);
    std::fputs(messageInfo(MessageId::DumpHelp).text, out);
    // One line per format, its name padded to 12 columns.
    for (int i = 0; i < DumpFormatCount; ++i)
        std::fprintf(out, "  %-12s %s\n", DumpFormats[i].name, DumpFormats[i].description);
    std::fputs(messageInfo(MessageId::DumpHelpEnd).text, out);
}

// Defaults are set before any argument is read, so options override them. The loop stops at the
// first failure, help or version. "--help --bogus" gives Help, but "--bogus --help" gives Usage.
DumpOptions parseDumpOptions(int argc, char** argv) {
    DumpOptions options{};
    options.action = DumpAction::Dump;
    options.settings.format = "smiv2";
    options.settings.prefix = "";
    options.settings.conformanceArc = DefaultConformanceArc;
    bool optionsEnded = false;
    CommandArgument argument{};
    for (int i = 1; options.action == DumpAction::Dump &&
                    nextArgument(argc, argv, i, optionsEnded, Options, argument);) {
        if (argument.kind == ArgumentKind::Operand) {
            // The second file is still stored after the failure, but the loop ends there.
            if (options.settings.definitionPath != nullptr)
                fail(options, MessageId::OptionSecondDefinitionFile, {argument.text});
            options.settings.definitionPath = argument.text;
        } else if (argument.kind == ArgumentKind::Option && argument.id == Help) {
            options.action = DumpAction::Help;
        } else if (argument.kind == ArgumentKind::Option && argument.id == Version) {
            options.action = DumpAction::Version;
        } else if (argument.kind == ArgumentKind::Option) {
            take(options, static_cast<Takes>(argument.id), argument.value);
        } else if (argument.kind == ArgumentKind::NeedsValue) {
            fail(options, MessageId::OptionNeedsValue, {argument.text});
        } else {
            fail(options, MessageId::OptionUnknown, {argument.text});
        }
    }
    // Help and Version need no definition file, so this is checked only for Dump.
    if (options.action == DumpAction::Dump && options.settings.definitionPath == nullptr)
        fail(options, MessageId::OptionNoDefinitionFile);
    // Past the check above, definitionPath is non-null whenever the action is still Dump, which
    // the strcmp below relies on.
    const DumpSettings& settings = options.settings;
    // --baseline-annotations is refused unless both --baseline and --annotations are given.
    if (options.action == DumpAction::Dump && settings.releasedAnnotationsPath != nullptr &&
        (settings.baselinePath == nullptr || settings.annotationsPath == nullptr))
        fail(options, MessageId::OptionReleasedAnnotationsAlone);
    // Standard input is read once: by the baseline or by the definition file, not both.
    if (options.action == DumpAction::Dump && settings.baselinePath != nullptr &&
        std::strcmp(settings.baselinePath, "-") == 0 &&
        std::strcmp(settings.definitionPath, "-") == 0)
        fail(options, MessageId::OptionDumpBaselineTakesStandardInput);
    return options;
}
