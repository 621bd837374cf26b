// The syntaxes an annotations file may give, in one table.
#include "annotation_types.h"

namespace {

// Written as -2147483647 - 1 because 2147483648 does not fit in an int, so negating that literal
// would not give an int constant.
constexpr std::int64_t IntegerLow = -2147483647 - 1;
constexpr std::int64_t IntegerHigh = 2147483647;
// The largest size SMIv2 allows an OCTET STRING.
constexpr std::int64_t MaxOctets = 65535;

} // namespace

// Counters and TimeTicks cannot be narrowed (RFC 2578 section 9), nor the TCs whose size or
// values are fixed; SMIv2 forbids a DEFVAL on a counter.
const SyntaxRow SyntaxRows[] = {
    {"Integer32", SyntaxBase::Integer, "SNMPv2-SMI", IntegerLow, IntegerHigh, true, true, true},
    {"INTEGER", SyntaxBase::Integer, nullptr, IntegerLow, IntegerHigh, true, true, true},
    {"TruthValue", SyntaxBase::Integer, "SNMPv2-TC", 1, 2, false, false, true},
    {"TimeInterval", SyntaxBase::Integer, "SNMPv2-TC", 0, IntegerHigh, true, false, true},
    {"OCTET STRING", SyntaxBase::String, nullptr, 0, MaxOctets, true, false, true},
    {"DisplayString", SyntaxBase::String, "SNMPv2-TC", 0, 255, true, false, true},
    {"PhysAddress", SyntaxBase::String, "SNMPv2-TC", 0, MaxOctets, true, false, false},
    {"MacAddress", SyntaxBase::String, "SNMPv2-TC", 6, 6, false, false, false},
    {"DateAndTime", SyntaxBase::String, "SNMPv2-TC", 8, 11, false, false, false},
    {"Counter64", SyntaxBase::Counter64, "SNMPv2-SMI", 0, INT64_MAX, false, false, false},
};

// Derived from the table itself, so adding a row updates the count.
const std::size_t SyntaxRowCount = sizeof SyntaxRows / sizeof SyntaxRows[0];

// A linear scan with an exact, case-sensitive match: "integer" finds nothing.
const SyntaxRow* findSyntax(std::string_view name) {
    for (const SyntaxRow& row : SyntaxRows)
        if (name == row.name)
            return &row;
    return nullptr;
}

// An unknown letter returns false and leaves `base` unchanged.
bool letterBase(char letter, SyntaxBase& base) {
    switch (letter) {
    case 'c':
    case 'i':
    case 'l':
        base = SyntaxBase::Integer;
        return true;
    case 'b':
    case 's':
        base = SyntaxBase::String;
        return true;
    case 'q':
        base = SyntaxBase::Counter64;
        return true;
    default:
        return false;
    }
}

// Relies on the table's order: row 0 is Integer32, row 4 is OCTET STRING, and the last row is
// Counter64. An unknown letter keeps Integer and gets Integer32, so reordering the rows changes
// these defaults.
const SyntaxRow& letterSyntax(char letter) {
    SyntaxBase base = SyntaxBase::Integer;
    letterBase(letter, base);
    return base == SyntaxBase::Integer  ? SyntaxRows[0]
           : base == SyntaxBase::String ? SyntaxRows[4]
                                        : SyntaxRows[SyntaxRowCount - 1];
}

// Names the base with its article, ready to drop into a message.
const char* baseName(SyntaxBase base) {
    switch (base) {
    case SyntaxBase::Integer:
        return "an Integer32";
    case SyntaxBase::String:
        return "an OCTET STRING";
    case SyntaxBase::Counter64:
        break;
    }
    return "a Counter64";
}

// Must list the names of the table's rows of each base, as messages offer these names as the
// choices that fit.
const char* syntaxesOf(SyntaxBase base) {
    switch (base) {
    case SyntaxBase::Integer:
        return "Integer32, INTEGER, TruthValue, TimeInterval";
    case SyntaxBase::String:
        return "OCTET STRING, DisplayString, PhysAddress, MacAddress, DateAndTime";
    case SyntaxBase::Counter64:
        break;
    }
    return "Counter64";
}
