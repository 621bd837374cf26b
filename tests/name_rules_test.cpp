// The SMI descriptor rules travix-check holds every name of the module to.
#include "check/name_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The faults found, each as "fault@index".
std::vector<std::string> faults(const char* name, std::size_t newFrom = 0) {
    static const char* const names[] = {"empty",    "upper", "non-letter", "invalid", "hyphen",
                                        "reserved", "smi",   "tool-code",  "long"};
    NameFinding found[MaxNameFindings];
    const int count = checkName(name, std::strlen(name), newFrom, found);
    std::vector<std::string> shown;
    for (int i = 0; i < count; ++i)
        shown.push_back(std::string(names[static_cast<int>(found[i].fault)]) + "@" +
                        std::to_string(found[i].at));
    return shown;
}

TEST(NameRules, HoldWholeNames) {
    const std::string longest(64, 'a');
    const std::string tooLong = longest + "b";
    struct Case {
        const char* name;
        std::vector<std::string> faults;
    } cases[] = {
        {"sys-name", {}},
        {"if-table2-entry", {}},
        {longest.c_str(), {}},
        {"", {"empty@0"}},
        {"Sys", {"upper@0"}},
        {"2g", {"non-letter@0"}},
        {"-x", {"non-letter@0"}},
        {"#x", {"non-letter@0"}}, // the start says it; the character is not reported twice
        // The bytes around the letters: '@' before A, '[' after Z, '`' before a, '{' after z.
        {"@x", {"non-letter@0"}},
        {"[x", {"non-letter@0"}},
        {"`x", {"non-letter@0"}},
        {"{x", {"non-letter@0"}},
        {"x@", {"invalid@1"}},
        {"x[", {"invalid@1"}},
        {"x`", {"invalid@1"}},
        {"x{", {"invalid@1"}},
        {"x/", {"invalid@1"}}, // before '0'
        {"x:", {"invalid@1"}}, // after '9'
        {"aZ09-b", {}},
        {"my_corp", {"invalid@2"}},
        {"a.b", {"invalid@1"}},
        {"a b#c", {"invalid@1"}}, // the first one only
        {"caf\xc3\xa9", {"invalid@3"}},
        {"a-", {"hyphen@1"}},
        {"a--b", {"hyphen@1"}},
        {"a--", {"hyphen@1"}}, // one finding for the run of hyphens
        {"-", {"non-letter@0", "hyphen@0"}},
        // Each fault at its first place, the character before the hyphen, whichever comes first.
        {"a--b#", {"invalid@4", "hyphen@1"}},
        {"a#b-", {"invalid@1", "hyphen@3"}},
        {"END", {"upper@0", "reserved@0"}},
        {"OBJECT-TYPE", {"upper@0", "reserved@0"}},
        {"Counter64", {"upper@0", "reserved@0"}},
        {"read-only", {"reserved@0"}},
        {"current", {"reserved@0"}},
        {"end", {}}, // keywords are case-sensitive, and net-snmp takes this one as a name
        {"currently", {}},
        {"iso", {"smi@0"}},
        {"private", {"smi@0"}},
        {"joint-iso-ccitt", {"smi@0"}},
        {"Iso", {"upper@0"}}, // SMI's names are case-sensitive too
        {"isolation", {}},
        {"mibBuilder", {"tool-code@0"}},
        {tooLong.c_str(), {"long@64"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(faults(c.name), c.faults) << c.name;
}

// A chained name's parent part was checked with the parent: only what the name adds counts.
TEST(NameRules, HoldOnlyWhatAChainedNameAdds) {
    const std::string parent64(64, 'p');
    struct Case {
        std::string name;
        std::size_t newFrom;
        std::vector<std::string> faults;
    } cases[] = {
        {"Sys-name", 3, {}},       // the parent's upper case
        {"a--b", 2, {}},           // the parent 'a-' ends in the first hyphen
        {"k--m", 1, {"hyphen@1"}}, // 'k._m': the pair starts at the join
        {"d-", 1, {"hyphen@1"}},   // 'd.'
        {"q-h#x", 1, {"invalid@3"}},
        {"p#-x", 2, {}},                    // the parent's '#'
        {"read-only", 4, {"reserved@0"}},   // 'read.only': the whole name is a keyword
        {parent64 + "-x", 64, {"long@64"}}, // the join crosses the limit
        {parent64 + "x-y", 65, {}},         // the parent was too long already
    };
    for (const Case& c : cases)
        EXPECT_EQ(faults(c.name.c_str(), c.newFrom), c.faults) << c.name;
}

} // namespace
