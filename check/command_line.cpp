// The options' reader both programs share, and the number reader their values use.
#include "command_line.h"

#include <cstring>

bool nextArgument(int argc, char** argv, int& i, bool& optionsEnded, const OptionRow* rows,
                  std::size_t rowCount, CommandArgument& argument) {
    // A "--" only sets optionsEnded and is skipped; after that every argument, a second "--" too,
    // is an operand.
    for (; i < argc; ++i) {
        const char* text = argv[i];
        if (optionsEnded || text[0] != '-' || text[1] == '\0') {
            argument = CommandArgument{ArgumentKind::Operand, 0, text, text};
            ++i;
            return true;
        }
        // Any other argument starting with '-' is an option and leaves the loop with `i` still at
        // it.
        if (std::strcmp(text, "--") != 0)
            break;
        optionsEnded = true;
    }
    // The remaining arguments were only "--".
    if (i >= argc)
        return false;
    const char* text = argv[i++];
    const bool isLong = text[1] == '-';
    const char* name = text + (isLong ? 2 : 1);
    const char* equals = isLong ? std::strchr(name, '=') : nullptr;
    // A short option's name is one letter; for "-ftree", `name` is "ftree", its length 1, and the
    // attached value "tree".
    const std::size_t nameLength = equals != nullptr ? static_cast<std::size_t>(equals - name)
                                   : isLong          ? std::strlen(name)
                                                     : 1;
    // If no row matches, the argument stays Unknown, yet true is returned so that the caller can
    // report it.
    argument = CommandArgument{ArgumentKind::Unknown, 0, nullptr, text};
    for (std::size_t r = 0; r < rowCount; ++r) {
        const OptionRow& row = rows[r];
        // Long names must match in full: "--form" does not match "format".
        const bool matches = isLong ? std::strlen(row.longName) == nameLength &&
                                          std::strncmp(row.longName, name, nameLength) == 0
                                    : row.shortName != 0 && row.shortName == name[0];
        if (!matches)
            continue;
        const char* attached = isLong ? (equals != nullptr ? equals + 1 : nullptr)
                                      : (name[1] != '\0' ? name + 1 : nullptr);
        if (!row.takesValue) {
            // A flag takes no value: --werror=1 and -hx are no options.
            if (attached == nullptr)
                argument = CommandArgument{ArgumentKind::Option, row.id, nullptr, text};
            return true;
        }
        if (attached == nullptr && i >= argc) {
            argument.kind = ArgumentKind::NeedsValue;
            return true;
        }
        // A value taken from the next argument is consumed even when it starts with '-': "--format
        // --werror" gives the value "--werror".
        argument = CommandArgument{ArgumentKind::Option, row.id,
                                   attached != nullptr ? attached : argv[i++], text};
        return true;
    }
    return true;
}

bool readDecimal(const char* text, std::uint64_t most, std::uint64_t& value) {
    // An empty string is no number.
    if (*text == '\0')
        return false;
    std::uint64_t number = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        const auto digit = static_cast<std::uint64_t>(*c - '0');
        // This rejects the digit whenever number*10+digit would exceed `most`: with `most` 255 and
        // number 25, the digit 6 gives (255-6)/10 = 24 and is refused, while 5 gives 25 and yields
        // 255.
        if (number > (most - digit) / 10)
            return false;
        number = number * 10 + digit;
    }
    // On failure `value` is left as it was.
    value = number;
    return true;
}
