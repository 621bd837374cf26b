// The placed tree the walk fills: what travix's MIB holds, where travix stops, and OIDs computed
// from parents and arcs.
#include "check/definition_check.h"
#include "check/placed_tree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Walked {
    PlacedTree tree;
    CheckResult result;
};

void walk(const std::string& text, Walked& walked) {
    FindingSink sink{nullptr, "", 0, 0};
    walked.result = checkDefinitionText(text.data(), text.size(), sink, nullptr, &walked.tree);
}

const char Header[] = "acme = 555\nrouter = 5\nv2 = 2\nb7 = 7\n";

TEST(PlacedTree, HoldsWhatTravixWritesAndWhereItStops) {
    const struct {
        const char* note;
        std::string text;
        std::size_t travixEntries; // what travix's MIB holds
        std::size_t entries;       // what the walk placed, on past the stop
        std::uint64_t stopLine;    // 0: travix reads every record
    } cases[] = {
        {"every record read", std::string(Header) + "fan.speed = i, 9\nfan.rpm = c, 3\n", 7, 7, 0},
        {"a blank line stops travix; the walk goes on",
         std::string(Header) + "fan.speed = i, 9\n\nfan.rpm = c, 3\n", 6, 7, 6},
        {"a record that does not scan stops travix",
         std::string(Header) + "fan.speed = i 9\nfan.rpm = c, 3\n", 4, 6, 5},
        {"a stop after the last record loses nothing", std::string(Header) + "fan.speed = i, 9\n\n",
         6, 6, 6},
        {"an incomplete header writes no node", "acme = 555\nrouter = 5\n", 0, 2, 0},
    };
    for (const auto& c : cases) {
        Walked walked{};
        walk(c.text, walked);
        ASSERT_EQ(walked.result, CheckResult::Read) << c.note;
        EXPECT_EQ(travixEntryCount(walked.tree), c.travixEntries) << c.note;
        EXPECT_EQ(walked.tree.entries.size(), c.entries) << c.note;
        EXPECT_EQ(walked.tree.travixStopped, c.stopLine != 0) << c.note;
        EXPECT_EQ(walked.tree.travixStop.line, c.stopLine) << c.note;
        for (std::size_t i = 0; i < walked.tree.entries.size(); ++i)
            EXPECT_EQ(entryAfterStop(walked.tree, static_cast<std::uint32_t>(i)),
                      walked.tree.build != NoPlacedEntry && i >= travixEntryCount(walked.tree))
                << c.note << ", entry " << i;
    }
}

TEST(PlacedTree, NamesOidsAndRecordsOfEachEntry) {
    Walked walked{};
    walk(std::string(Header) + "if_table.if_entry.index = i, 42\n.lead = s, 1\n", walked);
    const PlacedTree& tree = walked.tree;
    ASSERT_EQ(tree.entries.size(), 9u);
    const PlacedEntry& index = tree.entries[6];
    EXPECT_EQ(index.kind, PlacedKind::Object);
    EXPECT_EQ(entryName(index), "if_table.if_entry.index");
    EXPECT_EQ(travixName(tree, index), "if-table-if-entry-index");
    EXPECT_EQ(placedOid(tree, 6), "1.3.6.1.4.1.555.5.2.7.1.1.1");
    EXPECT_EQ(index.number, 42);
    EXPECT_EQ(index.letter, 'i');
    EXPECT_EQ(index.line, 5u);
    EXPECT_EQ(index.column, 1u);
    // A node names the part of the path it stands for; a path's leading dots are not travix's.
    EXPECT_EQ(entryName(tree.entries[4]), "if_table");
    EXPECT_EQ(travixName(tree, tree.entries[5]), "if-table-if-entry");
    // A leading dot is an empty component: a node without a name.
    EXPECT_EQ(travixName(tree, tree.entries[7]), "");
    EXPECT_EQ(entryName(tree.entries[8]), ".lead");
    EXPECT_EQ(travixName(tree, tree.entries[8]), "lead");
    EXPECT_EQ(arcsBelowEnterprises(tree, 8), "555.5.2.7.2.1");
    std::uint32_t header[4];
    ASSERT_TRUE(placedHeaderEntries(tree, header));
    EXPECT_EQ(entryName(tree.entries[header[3]]), "b7");
}

} // namespace
