// The table of names a module defines: each name kept once, with its first definition, through
// the table's growth.
#include "check/name_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Definition define(NameTable& table, const std::string& name, std::uint64_t line,
                  NameDefinition& first) {
    const NameDefinition definition{NameKind::Object, SourcePlace{line, line * 1000 + 3}};
    return defineName(table, name.data(), name.size(), hashName(name.data(), name.size()),
                      definition, first);
}

TEST(NameTable, KeepsTheFirstDefinitionOfEveryNameThroughGrowth) {
    NameTable table;
    ASSERT_TRUE(startNameTable(table));
    NameDefinition first{};
    // Far more names than the table starts with, lines far past 32 bits.
    const std::uint64_t base = std::uint64_t{1} << 40;
    for (std::uint64_t i = 0; i < 50000; ++i)
        ASSERT_EQ(define(table, "name-" + std::to_string(i), base + i, first), Definition::New);
    for (std::uint64_t i = 0; i < 50000; i += 997) {
        ASSERT_EQ(define(table, "name-" + std::to_string(i), 7, first), Definition::Repeat);
        EXPECT_EQ(first.kind, NameKind::Object);
        EXPECT_EQ(first.place.line, base + i);
        EXPECT_EQ(first.place.column, (base + i) * 1000 + 3);
    }
    EXPECT_EQ(table.count, 50000u);
    freeNameTable(table);
}

TEST(NameTable, TellsNamesApartByEveryByte) {
    NameTable table;
    ASSERT_TRUE(startNameTable(table));
    NameDefinition first{};
    const std::string names[] = {"",
                                 "a",
                                 "A",
                                 "a-",
                                 "ab",
                                 std::string("a\0b", 3),
                                 std::string(255, 'x'),
                                 std::string(254, 'x')};
    for (const std::string& name : names)
        EXPECT_EQ(define(table, name, 1, first), Definition::New) << name.size();
    for (const std::string& name : names)
        EXPECT_EQ(define(table, name, 2, first), Definition::Repeat) << name.size();
    freeNameTable(table);
}

} // namespace
