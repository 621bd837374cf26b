// The table of names the tools treat specially, looked up ignoring case and then by spelling.
#include "tool_names.h"

#include "../mib/ascii_names.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// These short names let the .def rows spell verdicts bare.
constexpr ToolVerdict Takes = ToolVerdict::Takes;
constexpr ToolVerdict JsonFails = ToolVerdict::JsonFails;
constexpr ToolVerdict Warns = ToolVerdict::Warns;
constexpr ToolVerdict Refuses = ToolVerdict::Refuses;
constexpr ToolVerdict Misplaces = ToolVerdict::Misplaces;

// tool_names.def is included twice, each time with one macro left empty. This table gets only the
// TOOL_NAME rows, and StandardModules gets only the STANDARD_MODULE rows.
constexpr ToolName ToolNames[] = {
#define TOOL_NAME(name, exact, otherCase, proof) {name, exact, otherCase, proof},
#define STANDARD_MODULE(name, owner)
#include "tool_names.def"
#undef TOOL_NAME
#undef STANDARD_MODULE
};

struct StandardModule {
    const char* name;
    const char* owner;
};

constexpr StandardModule StandardModules[] = {
#define TOOL_NAME(name, exact, otherCase, proof)
#define STANDARD_MODULE(name, owner) {name, owner},
#include "tool_names.def"
#undef TOOL_NAME
#undef STANDARD_MODULE
};

std::string lowered(const char* text, std::size_t length) {
    std::string key(text, length);
    lowerCaseAscii(&key[0]);
    return key;
}

// Rows by their name in lower case; several rows may share one (Counter32 and counter32).
const std::unordered_multimap<std::string, const ToolName*>& rowsByName() {
    // The map is built on the first call. Each row is keyed by its lowered name, so rows that
    // differ only in case share a key.
    static const std::unordered_multimap<std::string, const ToolName*> rows = [] {
        std::unordered_multimap<std::string, const ToolName*> made;
        for (const ToolName& row : ToolNames)
            made.emplace(lowered(row.name, std::strlen(row.name)), &row);
        return made;
    }();
    return rows;
}

// std::char_traits<char>::length is used instead of strlen so this can run at compile time.
constexpr std::size_t longestName() {
    std::size_t longest = 0;
    for (const ToolName& row : ToolNames)
        longest = std::char_traits<char>::length(row.name) > longest
                      ? std::char_traits<char>::length(row.name)
                      : longest;
    return longest;
}

// Worked out once: most descriptors are longer than any name in the table and need no search.
constexpr std::size_t LongestToolName = longestName();

} // namespace

std::size_t longestToolDescriptorLength() {
    // Only names made wholly of letters and digits are counted. A name with a hyphen can match no
    // descriptor, so it never raises the limit.
    static const std::size_t longest = [] {
        std::size_t most = 0;
        for (const ToolName& row : ToolNames) {
            const std::size_t length = std::strlen(row.name);
            if (std::all_of(row.name, row.name + length, isLetterOrDigitAscii))
                most = std::max(most, length);
        }
        return most;
    }();
    return longest;
}

const ToolName* findToolName(const char* descriptor, std::size_t length, bool& exact) {
    // exact is cleared first, so every return that is not an exact match leaves it false.
    exact = false;
    if (length > LongestToolName)
        return nullptr;
    // All rows whose names equal the descriptor ignoring case are visited.
    const auto found = rowsByName().equal_range(lowered(descriptor, length));
    const ToolName* caseOnly = nullptr;
    for (auto row = found.first; row != found.second; ++row) {
        const ToolName* name = row->second;
        // An exact spelling ends the search at once. If its verdict is Takes, the result is null,
        // even when a case-only row was already kept.
        if (std::strlen(name->name) == length && std::memcmp(name->name, descriptor, length) == 0) {
            if (name->exact == ToolVerdict::Takes)
                return nullptr;
            exact = true;
            return name;
        }
        // Among case-only matches, the largest otherCase wins. In the enum's order (Takes,
        // JsonFails, Warns, Refuses, Misplaces), that is the worst verdict: a Warns row beats a
        // JsonFails row.
        if (name->otherCase != ToolVerdict::Takes &&
            (caseOnly == nullptr || name->otherCase > caseOnly->otherCase))
            caseOnly = name;
    }
    return caseOnly;
}

const char* standardModuleOwner(const char* name) {
    // A linear, case-sensitive scan that returns null when no row names the module.
    for (const StandardModule& module : StandardModules)
        if (std::strcmp(module.name, name) == 0)
            return module.owner;
    return nullptr;
}
