// travix-dump's pieces with rules of their own: descriptors, module names and dates.
#include "../dump/descriptors.h"
#include "../dump/module_date.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string descriptor(const char* name, const char* prefix = "") {
    char out[DescriptorBufferSize];
    const std::size_t length =
        makeDescriptor(name, std::strlen(name), prefix, std::strlen(prefix), out);
    EXPECT_EQ(length, std::strlen(out));
    return out;
}

TEST(Descriptor, WordsJoinWithCapitals) {
    struct Case {
        const char* name;
        const char* prefix;
        const char* descriptor;
    } cases[] = {
        {"if-table-if-entry-index", "", "ifTableIfEntryIndex"},
        {"sys", "", "sys"},
        {"port-1", "", "port1"},         // a digit has no capital
        {"a--b-", "", "aB"},             // empty words leave nothing
        {"sysName-x", "", "sysNameX"},   // the case written stays
        {"sys-name", "zv", "zvSysName"}, // a prefix capitalises the first word too
        {"9x", "zv", "zv9x"},
        {"", "zv", "zv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(descriptor(c.name, c.prefix), c.descriptor) << c.name << " " << c.prefix;
}

TEST(Descriptor, TheLongestInputIsCutNotOverrun) {
    const std::string name(LineBufferSize - 1, 'a');
    const std::string prefix(MaxPrefixLength + 10, 'p');
    EXPECT_EQ(descriptor(name.c_str(), prefix.c_str()),
              std::string(MaxPrefixLength, 'p') + "A" + std::string(name.size() - 1, 'a'));
}

// The one pass over a name says what making its descriptor would: its length, whether it is all
// letters and digits, and the first byte it takes from the name.
TEST(Descriptor, ShapeAgreesWithTheDescriptorMade) {
    struct Case {
        const char* name;
        const char* prefix;
        bool lettersAndDigits;
        char first;
    } cases[] = {
        {"if_table.if_entry.index", "", true, 'i'},
        {"sys", "zv", true, 'S'},   // "zvSys"
        {"-.a--b_", "", true, 'A'}, // "AB": a word after a separator takes its capital
        {"x$y.z", "", false, 'x'},
        {"caf\xc3\xa9", "p", false, 'C'},
        {"", "zv", true, '\0'},
        {"...", "", true, '\0'},
    };
    for (const Case& c : cases) {
        const DescriptorShape shape =
            descriptorShape(c.name, std::strlen(c.name), std::strlen(c.prefix));
        EXPECT_EQ(shape.length, descriptor(c.name, c.prefix).size()) << c.name;
        EXPECT_EQ(shape.lettersAndDigits, c.lettersAndDigits) << c.name;
        EXPECT_EQ(shape.first, c.first) << c.name;
    }
}

TEST(Descriptor, FoldedKeysMeetWhereDescriptorsDifferOnlyInCase) {
    const auto key = [](const char* name) {
        return descriptorShape(name, std::strlen(name), 0).foldedKey;
    };
    // The same descriptor ignoring case, past eight bytes too.
    EXPECT_EQ(key("sys.name"), key("sysName"));
    EXPECT_EQ(key("sys_or_last_change"), key("SYS-OR-LAST.CHANGE"));
    EXPECT_EQ(key("aaaaaaaaaaaaaaaaaA"), key("aaaaaaaaaaaaaaaaaa"));
    // Different descriptors: another letter, one more, the same bytes parted elsewhere but longer.
    EXPECT_NE(key("sys.name"), key("sys.names"));
    EXPECT_NE(key("sysName"), key("sysNamf"));
    EXPECT_NE(key("abcdefgh"), key("abcdefgh0"));
    EXPECT_NE(key("abcdefgh"), key("abcdefg"));
}

TEST(ModuleName, MadeFromEnterpriseAndUnit) {
    HeaderValues header{};
    std::strcpy(header.enterpriseName, "acme");
    std::strcpy(header.unitName, "edge-router2");
    char out[ModuleNameBufferSize];
    EXPECT_EQ(makeModuleName(header, out), std::strlen("ACME-EDGE-ROUTER2-MIB"));
    EXPECT_STREQ(out, "ACME-EDGE-ROUTER2-MIB");
}

TEST(ModuleName, Rules) {
    struct Case {
        const char* name;
        bool allowed;
    } cases[] = {
        {"ACME-ROUTER-MIB", true}, {"A", true},         {"Acme2-Mib", true},
        {"acme-MIB", false},       {"2ACME", false},    {"ACME--MIB", false},
        {"ACME-", false},          {"ACME_MIB", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moduleNameProblem(c.name) == nullptr, c.allowed) << c.name;
    EXPECT_EQ(moduleNameProblem(std::string(64, 'A').c_str()), nullptr);
    EXPECT_NE(moduleNameProblem(std::string(65, 'A').c_str()), nullptr);
}

TEST(ModuleDate, FromSecondsSince1970) {
    struct Case {
        std::int64_t seconds;
        ModuleDate date;
    } cases[] = {
        {1765584000, {2025, 12, 13, 0, 0}},
        {951782400 + 86399, {2000, 2, 29, 23, 59}}, // a leap day in a year divisible by 400
        {4107542400, {2100, 3, 1, 0, 0}},           // 2100 is no leap year
        {EarliestModuleTime, {1990, 1, 1, 0, 0}},
        {0, {1990, 1, 1, 0, 0}}, // earlier times are raised to SMI's first year
        {-5, {1990, 1, 1, 0, 0}},
        {INT64_MAX, {9999, 12, 31, 23, 59}}, // four digits for the year, no overflow
    };
    for (const Case& c : cases) {
        const ModuleDate date = moduleDateOf(c.seconds);
        EXPECT_EQ(date.year, c.date.year) << c.seconds;
        EXPECT_EQ(date.month, c.date.month) << c.seconds;
        EXPECT_EQ(date.day, c.date.day) << c.seconds;
        EXPECT_EQ(date.hour, c.date.hour) << c.seconds;
        EXPECT_EQ(date.minute, c.date.minute) << c.seconds;
    }
}

TEST(ModuleDate, SourceDateEpochIsDecimalSeconds) {
    std::int64_t seconds = 0;
    EXPECT_TRUE(parseSourceDateEpoch("1765584000", seconds));
    EXPECT_EQ(seconds, 1765584000);
    for (const char* bad : {"", "-1", "12a", " 1", "1e9", "99999999999999999999"})
        EXPECT_FALSE(parseSourceDateEpoch(bad, seconds)) << bad;
}

} // namespace
