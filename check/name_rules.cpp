// SMI descriptor rules: a letter first, lower case; then letters, digits and single hyphens, no
// hyphen at the end; not a keyword; at most 64 characters.
#include "name_rules.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}

bool isDescriptorCharacter(char c) {
    return isUpper(c) || isLower(c) || (c >= '0' && c <= '9') || c == '-';
}

// The reserved keywords of SMIv2 (RFC 2578, section 3.7), which no descriptor may be, and the
// lower-case words net-snmp's MIB parser takes as keywords wherever they stand: a module that
// defines one of them is refused (measured with net-snmp 5.9.3).
constexpr std::string_view ReservedWords[] = {
    "ABSENT", "ACCESS", "AGENT-CAPABILITIES", "ANY", "APPLICATION", "AUGMENTS", "BEGIN", "BIT",
    "BITS", "BOOLEAN", "BY", "CHOICE", "COMPONENT", "COMPONENTS", "CONTACT-INFO",
    "CREATION-REQUIRES", "Counter32", "Counter64", "DEFAULT", "DEFINED", "DEFINITIONS", "DEFVAL",
    "DESCRIPTION", "DISPLAY-HINT", "END", "ENUMERATED", "ENTERPRISE", "EXPLICIT", "EXPORTS",
    "EXTERNAL", "FALSE", "FROM", "GROUP", "Gauge32", "IDENTIFIER", "IMPLICIT", "IMPLIED", "IMPORTS",
    "INCLUDES", "INDEX", "INTEGER", "Integer32", "IpAddress", "LAST-UPDATED", "MANDATORY-GROUPS",
    "MAX", "MAX-ACCESS", "MIN", "MIN-ACCESS", "MINUS-INFINITY", "MODULE", "MODULE-COMPLIANCE",
    "MODULE-IDENTITY", "NOTIFICATION-GROUP", "NOTIFICATION-TYPE", "NOTIFICATIONS", "NULL", "OBJECT",
    "OBJECT-GROUP", "OBJECT-IDENTITY", "OBJECT-TYPE", "OBJECTS", "OCTET", "OF", "OPTIONAL",
    "ORGANIZATION", "Opaque", "PLUS-INFINITY", "PRESENT", "PRIVATE", "PRODUCT-RELEASE", "REAL",
    "REFERENCE", "REVISION", "SEQUENCE", "SET", "SIZE", "STATUS", "STRING", "SUPPORTS", "SYNTAX",
    "TAGS", "TEXTUAL-CONVENTION", "TRAP-TYPE", "TRUE", "TimeTicks", "UNITS", "UNIVERSAL",
    "Unsigned32", "VARIABLES", "VARIATION", "WITH", "WRITE-SYNTAX",
    // net-snmp's own
    "accessible-for-notify", "current", "deprecated", "mandatory", "not-accessible",
    "not-implemented", "obsolete", "optional", "read-create", "read-only", "read-write",
    "write-only"};

} // namespace

bool isReservedWord(const char* name, std::size_t length) {
    static const std::vector<std::string_view> sorted = [] {
        std::vector<std::string_view> words(std::begin(ReservedWords), std::end(ReservedWords));
        std::sort(words.begin(), words.end());
        return words;
    }();
    static const std::size_t longest = [] {
        std::size_t most = 0;
        for (std::string_view word : ReservedWords)
            most = std::max(most, word.size());
        return most;
    }();
    // Most names are longer than any keyword: they need no search.
    return length <= longest &&
           std::binary_search(sorted.begin(), sorted.end(), std::string_view(name, length));
}

int checkName(const char* name, std::size_t length, std::size_t newFrom,
              NameFinding (&found)[MaxNameFindings]) {
    int count = 0;
    if (length == 0) {
        found[count++] = NameFinding{NameFault::Empty, 0};
        return count;
    }
    // The first character decides both start rules; any character after it is looked at once.
    std::size_t from = newFrom;
    if (newFrom == 0) {
        if (isUpper(name[0]))
            found[count++] = NameFinding{NameFault::UpperCaseStart, 0};
        else if (!isLower(name[0]))
            found[count++] = NameFinding{NameFault::NonLetterStart, 0};
        from = 1;
    }
    for (std::size_t i = from; i < length; ++i) {
        if (!isDescriptorCharacter(name[i])) {
            found[count++] = NameFinding{NameFault::InvalidCharacter, i};
            break;
        }
    }
    // A pair of hyphens counts where its first one stands; a parent's trailing hyphen was
    // reported with the parent.
    for (std::size_t i = newFrom; i < length; ++i) {
        if (name[i] == '-' && (i + 1 == length || name[i + 1] == '-')) {
            found[count++] = NameFinding{NameFault::Hyphen, i};
            break;
        }
    }
    if (isReservedWord(name, length))
        found[count++] = NameFinding{NameFault::ReservedWord, 0};
    if (length > MaxDescriptorLength && newFrom <= MaxDescriptorLength)
        found[count++] = NameFinding{NameFault::TooLong, MaxDescriptorLength};
    return count;
}
