// The table of messages: how holes are filled, and that every row is one a reader and SARIF can
// take.
#include "../check/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FormatMessage, FillsHoles) {
    struct Case {
        const char* text;
        std::vector<MessageArg> arguments;
        const char* expected;
    };
    const Case cases[] = {
        {"'%0' is %1", {"a-b", 7}, "'a-b' is 7"},
        {"no holes, 100%", {}, "no holes, 100%"},
        {"%select{a carriage return|a NUL byte}0 here", {true}, "a NUL byte here"},
        // A select's alternatives hold holes of their own, and may be empty.
        {"x%select{|, from '%1'}0.", {0, "ab"}, "x."},
        {"x%select{|, from '%1'}0.", {1, "ab"}, "x, from 'ab'."},
        // A count past the alternatives takes the last; a missing argument is empty.
        {"%select{one|two}0", {5}, "two"},
        {"[%3]", {"a"}, "[]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatMessage(c.text, c.arguments), c.expected) << c.text;
}

TEST(EscapedText, EscapesWhatCouldBreakALine) {
    EXPECT_EQ(escapedText("a\\b\tc\xa0", 6), "a\\\\b\\x09c\\xa0");
}

TEST(SarifMessageStrings, GiveHolesAsPlaceholders) {
    const char* text = "'%0' {x}%select{| from '%2'}1";
    EXPECT_EQ(sarifMessageString(text), "'{0}' {{x}}{1}");
    const std::vector<std::string> arguments = sarifArguments(text, {"a", 1, "b"});
    EXPECT_EQ(arguments, (std::vector<std::string>{"a", " from 'b'", "b"}));
}

// Every row: its holes numbered 0 to 9, its selects closed, nothing of the table's syntax left in
// what it says or what SARIF gets.
TEST(MessageTable, EveryRowIsWhole) {
    ASSERT_GT(MessageCount, 0u);
    for (std::size_t i = 0; i < MessageCount; ++i) {
        const MessageInfo& row = Messages[i];
        const std::vector<MessageArg> arguments(10, MessageArg(1));
        const std::string text = formatMessage(row.text, arguments);
        EXPECT_EQ(text.find("%select"), std::string::npos) << row.name;
        // The usage and help texts, last in the table, are written as they stand: a '|' there is
        // their own ("text|json|sarif"), and a hole would be shown as typed.
        if (i >= static_cast<std::size_t>(MessageId::CheckUsage))
            EXPECT_EQ(std::string(row.text).find('%'), std::string::npos) << row.name;
        else
            EXPECT_EQ(text.find('|'), std::string::npos) << row.name;
        EXPECT_EQ(sarifMessageString(row.text).find('%'), std::string::npos) << row.name;
        for (std::size_t j = i + 1; j < MessageCount; ++j)
            EXPECT_STRNE(row.name, Messages[j].name);
    }
}

} // namespace
