// SMI descriptor rules: a letter first, lower case; then letters, digits and single hyphens, no
// hyphen at the end; not a keyword; at most 64 characters.
#include "name_rules.h"
#include "../mib/ascii_names.h"

#include <algorithm>
#include <cstring>

namespace {

// Letters, digits and '-', by byte: every character of millions of names is looked up here.
struct DescriptorBytes {
    bool of[256];
};

constexpr DescriptorBytes descriptorBytes() {
    DescriptorBytes bytes{};
    for (int c = 0; c < 256; ++c)
        bytes.of[c] = isLetterOrDigitAscii(static_cast<char>(c)) || c == '-';
    return bytes;
}

constexpr DescriptorBytes DescriptorCharacters = descriptorBytes();

bool isDescriptorCharacter(char c) {
    return DescriptorCharacters.of[static_cast<unsigned char>(c)];
}

struct ReservedWord {
    const char* text;
    std::size_t length;
};

template <std::size_t N> constexpr ReservedWord word(const char (&text)[N]) {
    return ReservedWord{text, N - 1};
}

// The reserved keywords of SMIv2 (RFC 2578, section 3.7), which no descriptor may be, and the
// lower-case words net-snmp's MIB parser takes as keywords wherever they stand: a module that
// defines one of them is refused (measured with net-snmp 5.9.3).
constexpr ReservedWord ReservedWords[] = {
    word("ABSENT"),
    word("ACCESS"),
    word("AGENT-CAPABILITIES"),
    word("ANY"),
    word("APPLICATION"),
    word("AUGMENTS"),
    word("BEGIN"),
    word("BIT"),
    word("BITS"),
    word("BOOLEAN"),
    word("BY"),
    word("CHOICE"),
    word("COMPONENT"),
    word("COMPONENTS"),
    word("CONTACT-INFO"),
    word("CREATION-REQUIRES"),
    word("Counter32"),
    word("Counter64"),
    word("DEFAULT"),
    word("DEFINED"),
    word("DEFINITIONS"),
    word("DEFVAL"),
    word("DESCRIPTION"),
    word("DISPLAY-HINT"),
    word("END"),
    word("ENUMERATED"),
    word("ENTERPRISE"),
    word("EXPLICIT"),
    word("EXPORTS"),
    word("EXTERNAL"),
    word("FALSE"),
    word("FROM"),
    word("GROUP"),
    word("Gauge32"),
    word("IDENTIFIER"),
    word("IMPLICIT"),
    word("IMPLIED"),
    word("IMPORTS"),
    word("INCLUDES"),
    word("INDEX"),
    word("INTEGER"),
    word("Integer32"),
    word("IpAddress"),
    word("LAST-UPDATED"),
    word("MANDATORY-GROUPS"),
    word("MAX"),
    word("MAX-ACCESS"),
    word("MIN"),
    word("MIN-ACCESS"),
    word("MINUS-INFINITY"),
    word("MODULE"),
    word("MODULE-COMPLIANCE"),
    word("MODULE-IDENTITY"),
    word("NOTIFICATION-GROUP"),
    word("NOTIFICATION-TYPE"),
    word("NOTIFICATIONS"),
    word("NULL"),
    word("OBJECT"),
    word("OBJECT-GROUP"),
    word("OBJECT-IDENTITY"),
    word("OBJECT-TYPE"),
    word("OBJECTS"),
    word("OCTET"),
    word("OF"),
    word("OPTIONAL"),
    word("ORGANIZATION"),
    word("Opaque"),
    word("PLUS-INFINITY"),
    word("PRESENT"),
    word("PRIVATE"),
    word("PRODUCT-RELEASE"),
    word("REAL"),
    word("REFERENCE"),
    word("REVISION"),
    word("SEQUENCE"),
    word("SET"),
    word("SIZE"),
    word("STATUS"),
    word("STRING"),
    word("SUPPORTS"),
    word("SYNTAX"),
    word("TAGS"),
    word("TEXTUAL-CONVENTION"),
    word("TRAP-TYPE"),
    word("TRUE"),
    word("TimeTicks"),
    word("UNITS"),
    word("UNIVERSAL"),
    word("Unsigned32"),
    word("VARIABLES"),
    word("VARIATION"),
    word("WITH"),
    word("WRITE-SYNTAX"),
    // net-snmp's own
    word("accessible-for-notify"),
    word("current"),
    word("deprecated"),
    word("mandatory"),
    word("not-accessible"),
    word("not-implemented"),
    word("obsolete"),
    word("optional"),
    word("read-create"),
    word("read-only"),
    word("read-write"),
    word("write-only"),
};

constexpr std::size_t longestReservedWord() {
    std::size_t longest = 0;
    for (const ReservedWord& reserved : ReservedWords)
        longest = reserved.length > longest ? reserved.length : longest;
    return longest;
}

constexpr std::size_t LongestReservedWord = longestReservedWord();

// Which bytes start a keyword: most names start with none of them and need no search.
struct FirstBytes {
    bool of[256];
};

constexpr FirstBytes reservedFirstBytes() {
    FirstBytes first{};
    for (const ReservedWord& reserved : ReservedWords)
        first.of[static_cast<unsigned char>(reserved.text[0])] = true;
    return first;
}

constexpr FirstBytes ReservedFirstBytes = reservedFirstBytes();

} // namespace

std::size_t longestReservedDescriptorLength() {
    static const std::size_t longest = [] {
        std::size_t most = 0;
        for (const ReservedWord& reserved : ReservedWords)
            if (std::all_of(reserved.text, reserved.text + reserved.length, isLetterOrDigitAscii))
                most = std::max(most, reserved.length);
        return most;
    }();
    return longest;
}

bool isReservedWord(const char* name, std::size_t length) {
    // Most names are longer than any keyword: they need no search.
    if (length == 0 || length > LongestReservedWord ||
        !ReservedFirstBytes.of[static_cast<unsigned char>(name[0])])
        return false;
    for (const ReservedWord& reserved : ReservedWords)
        if (reserved.length == length && std::memcmp(reserved.text, name, length) == 0)
            return true;
    return false;
}

namespace {

bool isOneOf(const char* name, std::size_t length, const ReservedWord* words, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (words[i].length == length && std::memcmp(words[i].text, name, length) == 0)
            return true;
    return false;
}

// Measured with libsmi 0.4.8 ("redefinition of identifier"), pysmi 0.3.2 and the npm module
// net-snmp 3.29.2 (which put what hangs under a node named iso at 1.1, below SMI's own iso).
// enterprises, which the MIB imports, is the shadows-header check's.
constexpr ReservedWord SmiDefinedNames[] = {
    word("iso"),          word("ccitt"),    word("joint-iso-ccitt"), word("org"),
    word("dod"),          word("internet"), word("directory"),       word("mgmt"),
    word("experimental"), word("private"),
};

// pysnmp cannot load the code pysmi generates for a module that defines mibBuilder, the name
// that code loads itself with (measured with pysmi 0.3.2 and pysnmp 4.4.12).
constexpr ReservedWord ToolCodeNames[] = {word("mibBuilder")};

} // namespace

bool isSmiDefinedName(const char* name, std::size_t length) {
    return isOneOf(name, length, SmiDefinedNames, sizeof SmiDefinedNames / sizeof(ReservedWord));
}

bool isToolCodeName(const char* name, std::size_t length) {
    return isOneOf(name, length, ToolCodeNames, sizeof ToolCodeNames / sizeof(ReservedWord));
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
        if (isUpperAscii(name[0]))
            found[count++] = NameFinding{NameFault::UpperCaseStart, 0};
        else if (!isLowerAscii(name[0]))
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
    if (isSmiDefinedName(name, length))
        found[count++] = NameFinding{NameFault::SmiName, 0};
    if (isToolCodeName(name, length))
        found[count++] = NameFinding{NameFault::ToolCodeName, 0};
    if (length > MaxDescriptorLength && newFrom <= MaxDescriptorLength)
        found[count++] = NameFinding{NameFault::TooLong, MaxDescriptorLength};
    return count;
}
