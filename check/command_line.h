// The command line of travix-check and travix-dump, read by one table-driven reader: long options
// take their value after '=' or as the next argument (--format=json, --format json), short ones
// right after the letter or as the next argument (-ftree, -f tree); "--" ends the options, so a
// file may start with '-'; "-" alone is a file (standard input).
#pragma once

#include <cstddef>
#include <cstdint>

// An option of a program's table.
struct OptionRow {
    char shortName; // 0 for none
    const char* longName;
    bool takesValue;
    int id; // the program's own
};

enum class ArgumentKind { Operand, Option, Unknown, NeedsValue };

struct CommandArgument {
    ArgumentKind kind;
    int id;            // Option: its row's id
    const char* value; // Operand: the argument; Option: its value, or null for a flag
    const char* text;  // the argument as written
};

// Reads the argument at argv[i] (and the value after it, for an option that takes one), moving
// `i` past them; false when none is left. Unknown: no row of `rows` (or a flag given a value);
// NeedsValue: an option that takes a value is the last argument.
bool nextArgument(int argc, char** argv, int& i, bool& optionsEnded, const OptionRow* rows,
                  std::size_t rowCount, CommandArgument& argument);

template <std::size_t Count>
bool nextArgument(int argc, char** argv, int& i, bool& optionsEnded, const OptionRow (&rows)[Count],
                  CommandArgument& argument) {
    return nextArgument(argc, argv, i, optionsEnded, rows, Count, argument);
}

// A decimal number of digits only, at most `most`: no sign, no blank, nothing after it.
bool readDecimal(const char* text, std::uint64_t most, std::uint64_t& value);
