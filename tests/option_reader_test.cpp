// The options' reader both programs share: what each argument comes to, and the number reader.
#include "../check/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr OptionRow Rows[] = {
    {'f', "format", true, 1},
    {'h', "help", false, 2},
    {0, "werror", false, 3},
};

// Each argument as kind:id:value, or the operand.
std::string readAll(std::vector<const char*> words) {
    std::vector<char*> argv{const_cast<char*>("program")};
    for (const char* word : words)
        argv.push_back(const_cast<char*>(word));
    std::string read;
    bool optionsEnded = false;
    CommandArgument argument{};
    for (int i = 1; nextArgument(static_cast<int>(argv.size()), argv.data(), i, optionsEnded, Rows,
                                 argument);) {
        const char* kinds[] = {"file", "option", "unknown", "needs-value"};
        read += std::string(kinds[static_cast<int>(argument.kind)]) + ":";
        if (argument.kind == ArgumentKind::Option)
            read += std::to_string(argument.id) + ":" + (argument.value ? argument.value : "-");
        else
            read += argument.text;
        read += " ";
    }
    return read;
}

TEST(OptionReader, ReadsOptionsFromTheTable) {
    const struct {
        std::vector<const char*> words;
        const char* read;
    } cases[] = {
        {{"--format=json", "--format", "tree", "-fsmiv2", "-f", "x"},
         "option:1:json option:1:tree option:1:smiv2 option:1:x "},
        // An empty value is a value; a flag takes none.
        {{"--format=", "--werror", "--werror=1", "-hx", "-h"},
         "option:1: option:3:- unknown:--werror=1 unknown:-hx option:2:- "},
        // A prefix of a name is no option; neither is an unknown letter.
        {{"--form=json", "--formats", "-x"}, "unknown:--form=json unknown:--formats unknown:-x "},
        // "-" is a file; "--" ends the options and is no argument itself.
        {{"a.def", "-", "--", "--werror", "--"}, "file:a.def file:- file:--werror file:-- "},
        {{"b.def", "--format"}, "file:b.def needs-value:--format "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readAll(c.words), c.read);
}

TEST(OptionReader, ReadsDecimalNumbersOnly) {
    std::uint64_t value = 7;
    for (const char* text : {"", "abc", "-1", "+1", ":", "/", "1:", "0x10", "12 ", "2147483648"})
        EXPECT_FALSE(readDecimal(text, 2147483647, value)) << text;
    EXPECT_EQ(value, 7u);
    EXPECT_TRUE(readDecimal("2147483647", 2147483647, value));
    EXPECT_EQ(value, 2147483647u);
    EXPECT_TRUE(readDecimal("007", 2147483647, value));
    EXPECT_EQ(value, 7u);
    EXPECT_FALSE(readDecimal("18446744073709551616", ~std::uint64_t{0}, value));
    EXPECT_TRUE(readDecimal("18446744073709551615", ~std::uint64_t{0}, value));
}

} // namespace
