// The annotations file's reader and checker, driven from strings: what the model keeps, with
// places, and which message each mistake gives, against a tree placed from a small definition.
#include "../check/annotation_findings.h"
#include "../check/definition_check.h"
#include "../check/nearest_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tree the annotations are checked against: the four header lines, then object records under
// the nodes sys and if_table.if_entry. The rows below rely on which objects are refused a range,
// an enum, a default or writable access.
const char Definition[] = "acme = 555\nrouter = 5\nver = 2\nbld = 7\n"
                          "sys.name = s, 1\nsys.uptime = q, 2\nsys.mode = c, 3\n"
                          "if_table.if_entry.mtu = i, 4\n";

// What one check run leaves behind: the model as read, and the findings of reading and of checking
// together in one list.
struct Checked {
    Annotations annotations;
    std::vector<AnnotationFinding> findings;
};

// Each call places the definition into a fresh tree, so no row sees what an earlier row read or
// found.
Checked check(const std::string& toml) {
    PlacedTree tree;
    FindingSink sink{nullptr, "input.def", 0, 0, false, false};
    // The length leaves out the array's terminating NUL, since the definition is passed as a
    // length rather than as a C string.
    checkDefinitionText(Definition, sizeof Definition - 1, sink, nullptr, &tree);
    Checked checked;
    // Reading comes before checking, and both append to the same list, so any reading findings
    // stand ahead of the checking ones.
    readAnnotations(toml, checked.annotations, checked.findings);
    checkAnnotations(checked.annotations, tree, checked.findings);
    return checked;
}

TEST(Annotations, KeepsEveryValueWithItsPlace) {
    const Checked checked = check("[module]\n"
                                  "name = \"ACME-ROUTER-MIB\"\n"
                                  "[[module.revision]]\n"
                                  "date = 2025-06-01\n"
                                  "description = \"Second.\"\n"
                                  "[[module.revision]]\n"
                                  "date = 2025-01-01\n"
                                  "description = \"First.\"\n"
                                  "[objects.\"if_table.if_entry.mtu\"]\n"
                                  "range = [[68, 1500], 9000]\n"
                                  "units = \"octets\"\n"
                                  "default = 1500\n"
                                  "[objects.\"sys.mode\"]\n"
                                  "enum = { standby = 0, running = 1 }\n");
    // The two revisions run newest first, June before January, which is the order the checker
    // accepts without a finding.
    EXPECT_TRUE(checked.findings.empty());
    const ModuleAnnotation& module = checked.annotations.module;
    EXPECT_EQ(module.name.text, "ACME-ROUTER-MIB");
    EXPECT_EQ(module.name.place.line, 2u);
    EXPECT_EQ(module.name.place.column, 8u);
    ASSERT_EQ(module.revisions.size(), 2u);
    EXPECT_EQ(module.revisions[0].month, 6);
    EXPECT_EQ(module.revisions[1].description.text, "First.");
    const ObjectAnnotation* mtu =
        findObjectAnnotation(checked.annotations, "if_table.if_entry.mtu");
    ASSERT_NE(mtu, nullptr);
    ASSERT_EQ(mtu->range.intervals.size(), 2u);
    // A bare number in a range list becomes an interval whose low and high are both that number.
    EXPECT_EQ(mtu->range.intervals[1].low, 9000);
    EXPECT_EQ(mtu->range.intervals[1].high, 9000);
    EXPECT_EQ(mtu->units.place.line, 11u);
    EXPECT_EQ(mtu->defaultValue.kind, DefaultKind::Number);
    // Named numbers keep the file's order, not TOML's sorted one.
    const ObjectAnnotation* mode = findObjectAnnotation(checked.annotations, "sys.mode");
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->enumeration.size(), 2u);
    EXPECT_EQ(mode->enumeration[0].label, "standby");
    EXPECT_EQ(mode->enumeration[1].label, "running");
}

// One mistake a row: the message it gives, at the line and column of the value at fault.
TEST(Annotations, EachMistakeGivesItsMessageAtItsPlace) {
    // The column is that of the value at fault. For `[objects."sys.nme"]` it is 10, since
    // `[objects.` takes nine columns and the quoted key starts after them.
    struct Row {
        const char* toml;
        MessageId id;
        std::uint64_t line;
        std::uint64_t column;
    };
    const Row rows[] = {
        {"a = [1,\n", MessageId::AnnotationNotToml, 1, 9},
        // Letters where a blank may stand: the TOML library's blank test must answer, not stray.
        {"a = \xce\xa0\n", MessageId::AnnotationNotToml, 1, 5},
        {"a = 1\xe3\x80\x81\n", MessageId::AnnotationNotToml, 1, 6},
        {"[objects.\"sys.nme\"]\n", MessageId::AnnotationUnknownPath, 1, 10},
        {"[nodes.\"sys.name\"]\n", MessageId::AnnotationObjectAsNode, 1, 8},
        {"[objects.\"sys\"]\n", MessageId::AnnotationNodeAsObject, 1, 10},
        {"[objects.\"sys.name\"]\nunit = \"x\"\n", MessageId::AnnotationUnknownKey, 2, 1},
        {"[nodes.\"sys\"]\nsyntax = \"Integer32\"\n", MessageId::AnnotationObjectKeyOnNode, 2, 1},
        {"[nodes.\"sys\"]\nreference = \"RFC 3418\"\n", MessageId::AnnotationNodeWithoutDescription,
         2, 13},
        {"[objects.\"sys.name\"]\ndescription = 5\n", MessageId::AnnotationWrongKind, 2, 15},
        {"[objects.\"sys.name\"]\naccess = \"read-create\"\n", MessageId::AnnotationUnknownWord, 2,
         10},
        {"[objects.\"sys.name\"]\nunits = \"k\\u00e9\"\n", MessageId::AnnotationTextByte, 2, 9},
        {"[objects.\"sys.name\"]\nsyntax = \"Integer32\"\n", MessageId::AnnotationSyntaxMisfit, 2,
         10},
        {"[objects.\"sys.mode\"]\nsyntax = \"Integer\"\n", MessageId::AnnotationUnknownSyntax, 2,
         10},
        {"[objects.\"sys.uptime\"]\naccess = \"read-write\"\n",
         MessageId::AnnotationCounterWritable, 2, 10},
        {"[objects.\"sys.name\"]\nrange = [[0, 1]]\n", MessageId::AnnotationRangeOnOtherType, 2, 9},
        {"[objects.\"sys.mode\"]\nrange = [[0, 5], [3, 9]]\n",
         MessageId::AnnotationIntervalOverlaps, 2, 18},
        {"[objects.\"sys.mode\"]\nrange = [[5, 0]]\n", MessageId::AnnotationIntervalReversed, 2,
         10},
        {"[objects.\"sys.name\"]\nsize = [[0, 70000]]\n", MessageId::AnnotationIntervalPastBounds,
         2, 9},
        {"[objects.\"sys.uptime\"]\nenum = { a = 1 }\n", MessageId::AnnotationEnumOnType, 2, 8},
        {"[objects.\"sys.mode\"]\nenum = { a-b = 1 }\n", MessageId::AnnotationLabel, 2, 10},
        {"[objects.\"sys.mode\"]\nenum = { a = 1, b = 1 }\n",
         MessageId::AnnotationLabelNumberRepeated, 2, 17},
        {"[objects.\"sys.mode\"]\nenum = { a = 1 }\ndefault = \"b\"\n",
         MessageId::AnnotationDefaultKind, 3, 11},
        {"[objects.\"sys.mode\"]\nrange = [[0, 9]]\ndefault = 10\n",
         MessageId::AnnotationDefaultOutside, 3, 11},
        {"[objects.\"sys.uptime\"]\ndefault = 0\n", MessageId::AnnotationDefaultNotTaken, 2, 11},
        {"[[module.revision]]\ndate = 2025-01-01\ndescription = \"a\"\n"
         "[[module.revision]]\ndate = 2025-02-01\ndescription = \"b\"\n",
         MessageId::AnnotationRevisionOrder, 5, 8},
        {"[[module.revision]]\ndescription = \"a\"\n", MessageId::AnnotationRevisionMissing, 1, 1},
    };
    for (const Row& row : rows) {
        const Checked checked = check(row.toml);
        // An ASSERT ends the whole test at the first row that gives more or fewer than one
        // finding, before findings[0] is read.
        ASSERT_EQ(checked.findings.size(), 1u) << row.toml;
        const AnnotationFinding& finding = checked.findings[0];
        EXPECT_EQ(messageInfo(finding.id).name, messageInfo(row.id).name) << row.toml;
        EXPECT_EQ(finding.place.line, row.line) << row.toml;
        EXPECT_EQ(finding.place.column, row.column) << row.toml;
    }
}

// A misspelt key gives the kept name it is nearest to, whether a letter is missing, as in unit, or
// dropped from the middle, as in descripton. An empty result means no guess.
TEST(NearestName, FindsTheNameMeantOrNone) {
    const std::vector<std::string_view> keys{"description", "units", "range", "reference"};
    EXPECT_EQ(nearestName("unit", keys), "units");
    EXPECT_EQ(nearestName("descripton", keys), "description");
    EXPECT_EQ(nearestName("refrence", keys), "reference");
    // Too far from every one, or nothing at all kept: no guess.
    EXPECT_EQ(nearestName("colour", keys), "");
    EXPECT_EQ(nearestName("x", keys), "");
    // With no names to choose from, the result is empty even for a name that would otherwise match
    // exactly.
    EXPECT_EQ(nearestName("units", {}), "");
}

} // namespace
