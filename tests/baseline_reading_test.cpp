// Reading a baseline's OIDs from the text of a MIB, which is not NUL-terminated.
#include "check/baseline_readers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char MibText[] = "--file: x.mib\n"
                       "acme\t\tOBJECT IDENTIFIER ::= { enterprises 555 }\n"
                       "router\t\tOBJECT IDENTIFIER ::= { acme 5 }\n"
                       "ver\t\tOBJECT IDENTIFIER ::= { router 2 }\n"
                       "bld\t\tOBJECT IDENTIFIER ::= { ver 7 }\n"
                       "fan\t\tOBJECT IDENTIFIER ::= { bld 1 }\n"
                       "fan-count OBJECT-TYPE\n"
                       "\tSYNTAX INTEGER\n"
                       "\t::= { fan 3";

std::string lastOid(const PlacedTree& tree) {
    return tree.entries.empty()
               ? ""
               : arcsBelowEnterprises(tree, static_cast<std::uint32_t>(tree.entries.size() - 1));
}

// A MIB cut right after its last number: the digits past its end, here in the same block, are
// not part of it.
TEST(ReadTravixMib, ReadsNoFurtherThanTheText) {
    const std::string block = std::string(MibText) + "7 }\n";
    for (const std::size_t length : {sizeof MibText - 1, block.size()}) {
        PlacedTree tree;
        readTravixMib(tree, block.data(), length);
        EXPECT_EQ(lastOid(tree), length == block.size() ? "555.5.2.7.1.37" : "555.5.2.7.1.3");
        EXPECT_NE(tree.build, NoPlacedEntry);
    }
}

TEST(StrictModule, IsToldFromOtherTexts) {
    const struct {
        const char* text;
        bool strict;
    } cases[] = {
        {"ACME-ROUTER-MIB DEFINITIONS ::= BEGIN\n", true},
        {"ACME-ROUTER-MIB DEFINITIONS ::= BEGIN\r\n", true},
        {"acme = 555\n", false},
        {"--file: x.mib\n", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isStrictModule(c.text, std::strlen(c.text)), c.strict) << c.text;
}

} // namespace
