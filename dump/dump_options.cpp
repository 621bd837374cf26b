// travix-dump's options, read by the reader both programs share (check/command_line.h).
#include "dump_options.h"

#include "../check/command_line.h"
#include "../check/name_rules.h"
#include "conformance.h"
#include "formats.h"
#include "tool_names.h"

#include <cstdio>
#include <cstring>

namespace {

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

void fail(DumpOptions& options, const char* format, const char* what) {
    options.action = DumpAction::Usage;
    std::snprintf(options.problem, sizeof options.problem, format, what);
}

// SMIv2 text is printable ASCII, and a '"' would end it.
bool isModuleText(const char* text) {
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c)
        if (*c < 0x20 || *c >= 0x7f || *c == '"')
            return false;
    return true;
}

// A descriptor is the prefix and at least one character more, 64 at most in all.
bool endsWithMib(const char* name) {
    const std::size_t length = std::strlen(name);
    return length > 4 && std::strcmp(name + length - 4, "-MIB") == 0;
}

bool isPrefix(const char* text) {
    const std::size_t length = std::strlen(text);
    if (length >= MaxDescriptorLength)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        if (i == 0 ? !lower : !(lower || upper || digit))
            return false;
    }
    return true;
}

// What the tools say of the module a name of -m gives, beyond SMIv2's rules.
void takeModuleName(DumpOptions& options, const char* name) {
    if (const char* problem = moduleNameProblem(name)) {
        fail(options, "module name not allowed by SMIv2: %s", problem);
    } else if (isReservedWord(name, std::strlen(name))) {
        fail(options,
             "module name '%s' is a keyword of MIB modules: every MIB compiler stops at the "
             "module's first line; choose a name that ends in -MIB",
             name);
    } else if (const char* owner = standardModuleOwner(name)) {
        std::snprintf(
            options.problem, sizeof options.problem,
            "module name '%s' is the name of a standard module (shipped with %s): the "
            "tools would take one for the other; choose a name of your own that ends in -MIB",
            name, owner);
        options.action = DumpAction::Usage;
    } else if (!endsWithMib(name)) {
        fail(options,
             "module name '%s' does not end in -MIB: smilint warns \"module name should match "
             "`*-MIB'\"; add -MIB",
             name);
    }
}

// The longest texts net-snmp reads whole: a longer one draws "string too long" and is cut.
constexpr std::size_t MaxOrganizationLength = 127;
constexpr std::size_t MaxModuleTextLength = 4095;

// False, with the problem told, when the tools would not take `text` whole.
bool takeModuleText(DumpOptions& options, Takes takes, const char* text) {
    const std::size_t length = std::strlen(text);
    const char* const what = takes == Takes::Organization ? "--organization"
                             : takes == Takes::Contact    ? "--contact"
                                                          : "--description";
    const std::size_t most =
        takes == Takes::Organization ? MaxOrganizationLength : MaxModuleTextLength;
    if (length == 0)
        fail(options,
             "%s is empty: smilint warns of a zero-length text; give a text or leave the "
             "option out",
             what);
    else if (length > most)
        std::snprintf(options.problem, sizeof options.problem,
                      "%s is %zu characters: net-snmp reads at most %zu (\"string too long\"); "
                      "shorten it",
                      what, length, most);
    if (length > most)
        options.action = DumpAction::Usage;
    return length > 0 && length <= most;
}

bool parseArc(const char* text, std::int32_t& arc) {
    std::uint64_t value = 0;
    if (!readDecimal(text, 2147483647, value))
        return false;
    arc = static_cast<std::int32_t>(value);
    return true;
}

void take(DumpOptions& options, Takes takes, const char* value) {
    DumpSettings& settings = options.settings;
    switch (takes) {
    case Takes::Format:
        settings.format = value;
        if (findFormat(value) == nullptr)
            fail(options, "unknown format '%s' (see --help)", value);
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
        settings.prefixGiven = true;
        if (!isPrefix(value))
            fail(options,
                 "prefix '%s' must be a lower-case letter, then letters and digits, "
                 "at most 63 characters (a descriptor is the prefix and a name, 64 at most)",
                 value);
        return;
    case Takes::Organization:
    case Takes::Contact:
    case Takes::Description:
        if (!isModuleText(value)) {
            fail(options, "%s", "texts must be printable ASCII without '\"'");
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
            fail(options, "conformance arc '%s' must be a number from 0 to 2147483647", value);
        return;
    }
}

} // namespace

const char* const DumpUsageLine =
    "Usage: travix-dump [-f FORMAT] [-o FILE] [-m NAME] [-p PREFIX] [options] FILE.def\n";

void printDumpHelp(std::FILE* out) {
    std::fprintf(out, "%s", DumpUsageLine);
    std::fprintf(
        out,
        "Writes the module travix makes of a definition file in another form: by default a strict\n"
        "SMIv2 module that every MIB compiler takes, with every OID the one travix's MIB gives.\n"
        "A file that cannot give a strict module gets its problems as FILE:LINE:COLUMN: error:\n"
        "lines on standard error, and no output.\n"
        "\n"
        "  -f, --format FORMAT      what to write (below)\n"
        "  -o, --output FILE        write FILE, whole or not at all (default, and -: standard\n"
        "                           output)\n"
        "  -m, --module NAME        the module's name (default: ENTERPRISE-UNIT-MIB)\n"
        "  -p, --prefix PREFIX      put PREFIX before every descriptor (sysName: zvSysName)\n"
        "      --organization TEXT  the ORGANIZATION (default: the enterprise name)\n"
        "      --contact TEXT       the CONTACT-INFO (default: Not stated.)\n"
        "      --description TEXT   the module's DESCRIPTION\n"
        "      --conformance-arc N  the arc of the conformance node under the build node\n"
        "                           (default 0, which no record takes)\n"
        "      --baseline OLD       refuse, as travix-check --baseline does, a file that moves\n"
        "                           an OID of OLD: the released definition file, travix's MIB\n"
        "                           or the module travix-dump wrote (a pipe, or - for standard\n"
        "                           input)\n"
        "      --annotations TOML   the annotations file: descriptions, units, access, syntax,\n"
        "                           ranges, sizes, named numbers, defaults and the module's\n"
        "                           identity and revisions, keyed by the file's paths; what it\n"
        "                           says that SMIv2 cannot take refuses the module\n"
        "      --baseline-annotations OLD.toml\n"
        "                           OLD's annotations file: refuse, as travix-check does, a\n"
        "                           released object's access, named numbers, range, size,\n"
        "                           units or status changed as SMIv2 forbids\n"
        "      --help               show this help and exit\n"
        "      --version            show the version and exit\n"
        "\n"
        "Formats:\n");
    for (int i = 0; i < DumpFormatCount; ++i)
        std::fprintf(out, "  %-12s %s\n", DumpFormats[i].name, DumpFormats[i].description);
    std::fprintf(out,
                 "\n"
                 "A definition file - is standard input.\n"
                 "LAST-UPDATED is the annotations file's newest revision; without one,\n"
                 "SOURCE_DATE_EPOCH when set, else the definition file's time of change.\n"
                 "Options win over the annotations file's [module] table.\n"
                 "Exit status: 0 written, 1 the file cannot give a strict module (or, for -f c,\n"
                 "has two records with one number), 2 the command line is wrong or a file cannot\n"
                 "be read or written.\n");
}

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
            if (options.settings.definitionPath != nullptr)
                fail(options, "more than one definition file: '%s'", argument.text);
            options.settings.definitionPath = argument.text;
        } else if (argument.kind == ArgumentKind::Option && argument.id == Help) {
            options.action = DumpAction::Help;
        } else if (argument.kind == ArgumentKind::Option && argument.id == Version) {
            options.action = DumpAction::Version;
        } else if (argument.kind == ArgumentKind::Option) {
            take(options, static_cast<Takes>(argument.id), argument.value);
        } else if (argument.kind == ArgumentKind::NeedsValue) {
            fail(options, "option '%s' needs a value", argument.text);
        } else {
            fail(options, "unknown option '%s'", argument.text);
        }
    }
    if (options.action == DumpAction::Dump && options.settings.definitionPath == nullptr)
        fail(options, "%s", "no definition file given");
    const DumpSettings& settings = options.settings;
    if (options.action == DumpAction::Dump && settings.releasedAnnotationsPath != nullptr &&
        (settings.baselinePath == nullptr || settings.annotationsPath == nullptr))
        fail(options, "%s",
             "--baseline-annotations goes with --baseline and --annotations: it is the released "
             "annotations file, held to the one given now");
    // Standard input is read once: by the baseline or by the definition file, not both.
    if (options.action == DumpAction::Dump && settings.baselinePath != nullptr &&
        std::strcmp(settings.baselinePath, "-") == 0 &&
        std::strcmp(settings.definitionPath, "-") == 0)
        fail(options, "%s",
             "--baseline - reads standard input; the definition file must then be named");
    return options;
}
