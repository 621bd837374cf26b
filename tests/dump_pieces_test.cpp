// travix-dump's pieces with rules of their own: descriptors, module names and dates.
#include "../dump/descriptors.h"
#include "../dump/module_date.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Descriptors are made eight bytes at a time; held here to the plain definition, byte by byte,
// over names of every length with separators, capitals and other bytes anywhere, the run before a
// separator ending at every place in a step.
TEST(Descriptor, MadeAsByteByByteOverManyNames) {
    const auto plain = [](const std::string& name, const std::string& prefix) {
        std::string made = prefix.substr(0, MaxPrefixLength);
        const std::size_t most = DescriptorBufferSize - 1 - made.size();
        bool wordStart = !made.empty();
        for (std::size_t i = 0; i < name.size() && i < most; ++i) {
            const char c = name[i];
            const bool separator = c == '-' || c == '.' || c == '_';
            if (!separator)
                made += wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            wordStart = separator;
        }
        return made;
    };
    const std::string bytes = "ab-.__zZAy09:/@[`{\x80\xff\x01 ";
    std::uint32_t seed = 12345;
    const auto random = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    for (int round = 0; round < 20000; ++round) {
        std::string name(random(LineBufferSize + 40), 'a');
        for (char& c : name)
            c = bytes[random(static_cast<std::uint32_t>(bytes.size()))];
        const std::string prefix(random(3) == 0 ? random(MaxPrefixLength + 4) : 0, 'p');
        char out[DescriptorBufferSize];
        const std::size_t length =
            makeDescriptor(name.data(), name.size(), prefix.data(), prefix.size(), out);
        const std::string expected = plain(name, prefix);
        ASSERT_EQ(std::string(out, length), expected) << name << " " << prefix;
        ASSERT_EQ(out[length], '\0');
        const DescriptorShape shape = descriptorShape(name.data(), name.size(), prefix.size());
        ASSERT_EQ(shape.length, expected.size()) << name;
        const std::string fromName = expected.substr(std::min(prefix.size(), MaxPrefixLength));
        ASSERT_EQ(shape.first, fromName.empty() ? '\0' : fromName[0]) << name;
        const bool lettersAndDigits = std::all_of(fromName.begin(), fromName.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
        ASSERT_EQ(shape.lettersAndDigits, lettersAndDigits) << name;
        // The key of the same descriptor in capitals, parted differently, is the same.
        std::string other;
        for (const char c : fromName)
            other += std::string(random(2), '_') +
                     (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        // A separator first would capitalise the first byte; a longer name would be cut.
        if ((!other.empty() && other[0] == '_') ||
            other.size() > DescriptorBufferSize - 1 - std::min(prefix.size(), MaxPrefixLength))
            continue;
        ASSERT_EQ(descriptorShape(other.data(), other.size(), prefix.size()).foldedKey,
                  shape.foldedKey)
            << name << " " << other;
    }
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
