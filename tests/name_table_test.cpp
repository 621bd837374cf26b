// The table of names a module defines: each name found again by the tree's entry that first
// defined it, through the table's growth, by the name travix gives it.
#include "check/name_lookahead.h"
#include "check/name_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

namespace {

// The names the walk looks up for a record, guessed from its line and the line before: the new
// nodes of its path and its object, as travix names them. A guess only decides what is loaded
// early; a wrong one costs time, not a finding.
TEST(NameLookahead, GuessesTheNamesARecordDefinesAfterTheLineBefore) {
    struct Case {
        std::string line;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"if_table.if_entry.index = i, 1\n",
         {"if-table", "if-table-if-entry", "if-table-if-entry-index"}},
        {"if_table.if_entry.descr = s, 2\n", {"if-table-if-entry-descr"}},
        {" \tif_table.if_entry.type\t= i, 3\r\n", {"if-table-if-entry-type"}},
        {"if_table.other.speed = g, 4\n", {"if-table-other", "if-table-other-speed"}},
        // The object before becomes a node: its name is looked up again.
        {"if_table.other.speed.max = g, 5\n", {"if-table-other-speed", "if-table-other-speed-max"}},
        {"if_table.other.speedy = g, 6\n", {"if-table-other-speedy"}},
        {"ip.forwarding = i, 7", {"ip", "ip-forwarding"}},
        // Paths that start with dots take their names from the record before: no guess.
        {"..counter = c, 8\n", {}},
        // After a line of no path it shares, every node is new; the deepest are not guessed.
        {"ip.a.b.c.d.e.f.g.h.i.j = i, 9\n",
         {"ip", "ip-a", "ip-a-b", "ip-a-b-c", "ip-a-b-c-d", "ip-a-b-c-d-e", "ip-a-b-c-d-e-f",
          "ip-a-b-c-d-e-f-g-h-i-j"}},
        {"# a comment\n", {"#"}},
        {"\n", {}},
        {"", {}},
        {std::string(100, 'x'), {std::string(MaxGuessedPath, 'x')}},
    };
    NameLookahead lookahead;
    for (const Case& c : cases) {
        std::uint64_t hashes[MaxGuessedNames];
        const int count = guessNextNames(lookahead, c.line.data(), c.line.size(), hashes);
        std::vector<std::uint64_t> expected;
        for (const std::string& name : c.names)
            expected.push_back(hashName(name.data(), name.size()));
        EXPECT_EQ(std::vector<std::uint64_t>(hashes, hashes + count), expected) << c.line;
    }
}

// Lines are read a word at a time; held here to the plain reading of the same rules, byte by
// byte, over generated lines and the lines before them.
TEST(NameLookahead, GuessesAsByteByByteOverManyLines) {
    const auto plain = [](const std::string& before, const std::string& line) {
        std::size_t start = line.find_first_not_of(" \t\v\f");
        start = start == std::string::npos ? line.size() : start;
        std::size_t end = start;
        while (end < line.size() &&
               end - start<MaxGuessedPath&& static_cast<unsigned char>(line[end])> ' ')
            ++end;
        const std::string path = line.substr(start, end - start);
        std::vector<std::uint64_t> hashes;
        if (path.empty() || path[0] == '.')
            return std::make_pair(path, hashes);
        std::string name = path;
        std::replace(name.begin(), name.end(), '.', '-');
        std::replace(name.begin(), name.end(), '_', '-');
        std::size_t shared = 0;
        while (shared < path.size() && shared < before.size() && path[shared] == before[shared])
            ++shared;
        for (std::size_t i = shared; i < path.size(); ++i)
            if (path[i] == '.' && hashes.size() < MaxGuessedNames - 1)
                hashes.push_back(hashName(name.data(), i));
        hashes.push_back(hashName(name.data(), name.size()));
        return std::make_pair(path, hashes);
    };
    const std::string bytes = "ab._.a_b\x80\x01 \t=\n";
    std::uint32_t seed = 777;
    const auto random = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    NameLookahead lookahead;
    std::string before;
    for (int round = 0; round < 20000; ++round) {
        // Often the line before's path with a new ending, as records come.
        std::string line = random(2) == 0 ? before.substr(0, random(before.size() + 1)) : "";
        const std::size_t more = random(MaxGuessedPath + 20);
        for (std::size_t i = 0; i < more; ++i)
            line += bytes[random(static_cast<std::uint32_t>(bytes.size()))];
        std::uint64_t hashes[MaxGuessedNames];
        const int count = guessNextNames(lookahead, line.data(), line.size(), hashes);
        const auto expected = plain(before, line);
        ASSERT_EQ(std::vector<std::uint64_t>(hashes, hashes + count), expected.second) << line;
        before = expected.first;
    }
}

// The line ahead may be cut anywhere by the end of what was read: only its bytes are read.
TEST(NameLookahead, ReadsNoFurtherThanTheBytesAhead) {
    const std::string line = "alpha.beta.gamma = i, 1\n";
    for (std::size_t available = 0; available <= line.size(); ++available) {
        const std::unique_ptr<char[]> bytes(new char[available]);
        std::memcpy(bytes.get(), line.data(), available);
        NameLookahead lookahead;
        std::uint64_t hashes[MaxGuessedNames];
        const int count = guessNextNames(lookahead, bytes.get(), available, hashes);
        const std::size_t pathLength = std::min<std::size_t>(available, 16);
        std::string object = line.substr(0, pathLength);
        std::replace(object.begin(), object.end(), '.', '-');
        ASSERT_GE(count, pathLength > 0 ? 1 : 0) << available;
        if (count > 0) {
            EXPECT_EQ(hashes[count - 1], hashName(object.data(), object.size())) << available;
        }
    }
}

} // namespace
