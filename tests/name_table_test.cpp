// The table of names a module defines: each name found again by the tree's entry that first
// defined it, through the table's growth, by the name travix gives it.
#include "check/name_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::uint32_t addEntry(PlacedTree& tree, PlacedKind kind, const std::string& text,
                       SourcePlace place) {
    return addPlacedEntry(tree, kind, NoPlacedEntry, 1, text.data(), text.size(), place);
}

bool find(const NameTable& table, const PlacedTree& tree, const std::string& name,
          NameDefinition& first) {
    return findName(table, tree, name.data(), name.size(), hashName(name.data(), name.size()),
                    first);
}

TEST(NameTable, FindsTheFirstDefinitionOfEveryNameThroughGrowth) {
    PlacedTree tree;
    NameTable table;
    startNameTable(table);
    // Far more names than the table starts with, lines far past 32 bits, paths with leading dots.
    const std::uint64_t base = std::uint64_t{1} << 40;
    for (std::uint64_t i = 0; i < 50000; ++i) {
        const std::size_t dots = i % 3;
        const std::string path = std::string(dots, '.') + "name." + std::to_string(i);
        const std::string name = "name-" + std::to_string(i);
        NameDefinition first{};
        ASSERT_FALSE(find(table, tree, name, first)) << name;
        const std::uint32_t entry =
            addEntry(tree, PlacedKind::Object, path, SourcePlace{base + i, 1 + i % 1000});
        const SourcePlace record{base + i, 1 + i % 1000};
        const SourcePlace namePlace{base + i, 1 + i % 1000 + dots};
        ASSERT_TRUE(keepName(table, hashName(name.data(), name.size()), entry, record, namePlace));
    }
    for (std::uint64_t i = 0; i < 50000; i += 997) {
        NameDefinition first{};
        ASSERT_TRUE(find(table, tree, "name-" + std::to_string(i), first)) << i;
        EXPECT_EQ(first.kind, NameKind::Object);
        EXPECT_EQ(first.place.line, base + i);
        EXPECT_EQ(first.place.column, 1 + i % 1000 + i % 3) << "the name's column, past the dots";
    }
    EXPECT_EQ(table.count, 50001u) << "the imported name counts too";
}

// The tree keeps a column past 65,535 at its most; the name's own place is kept whole.
TEST(NameTable, KeepsPlacesPastWhatTheTreeHolds) {
    PlacedTree tree;
    NameTable table;
    startNameTable(table);
    const SourcePlace far[] = {{5, 70003}, {MaxPlacedLine + 9, 4}};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string name = "far-" + std::to_string(i);
        const std::uint32_t entry = addEntry(tree, PlacedKind::Node, name, far[i]);
        ASSERT_TRUE(keepName(table, hashName(name.data(), name.size()), entry, far[i], far[i]));
        NameDefinition first{};
        ASSERT_TRUE(find(table, tree, name, first));
        EXPECT_EQ(first.place.line, far[i].line);
        EXPECT_EQ(first.place.column, far[i].column);
    }
}

// A node or object is found by travix's name for it: dots and underscores are hyphens, so
// "a.b", "a_b" and "a-b" are one name; a header name is taken as written; every other byte counts.
TEST(NameTable, ComparesTheNamesTravixGives) {
    struct Case {
        PlacedKind kind;
        std::string text; // as the tree keeps it
        std::string name; // as travix names it
    };
    const Case cases[] = {
        {PlacedKind::Object, "a.b", "a-b"},
        {PlacedKind::Object, "..c_d", "c-d"},
        {PlacedKind::Node, "e", "e"},
        {PlacedKind::Node, "E", "E"},
        {PlacedKind::Header, "f_g", "f_g"},
        {PlacedKind::Header, std::string("h\0i", 3), std::string("h\0i", 3)},
        {PlacedKind::Object, std::string(82, 'x') + "cut", std::string(82, 'x')},
    };
    const std::string others[] = {"a",   "a-", "a_b", "c_d", "..c-d",
                                  "f-g", "h",  "e-",  "ee",  std::string(81, 'x')};
    PlacedTree tree;
    NameTable table;
    startNameTable(table);
    for (const Case& c : cases) {
        const std::uint32_t entry = addEntry(tree, c.kind, c.text, SourcePlace{1, 1});
        ASSERT_TRUE(keepName(table, hashName(c.name.data(), c.name.size()), entry,
                             SourcePlace{1, 1}, SourcePlace{1, 1}));
    }
    for (const Case& c : cases) {
        NameDefinition first{};
        EXPECT_TRUE(find(table, tree, c.name, first)) << c.text;
    }
    for (const std::string& other : others) {
        NameDefinition first{};
        EXPECT_FALSE(find(table, tree, other, first)) << other;
    }
}

} // namespace
