// The rules an SMI descriptor keeps, and the names of a module that break them.
#pragma once

#include <cstddef>

// SMI's limit on the length of a descriptor.
constexpr std::size_t MaxDescriptorLength = 64;

enum class NameFault {
    Empty,            // no characters at all
    UpperCaseStart,   // starts with an upper-case letter
    NonLetterStart,   // starts with a digit or another character that is not a letter
    InvalidCharacter, // holds a character other than a letter, a digit or a hyphen
    Hyphen,           // has two hyphens in a row or ends in a hyphen
    ReservedWord,     // is a keyword of MIB files
    SmiName,          // is a name the SMI modules define themselves (iso, internet, ...)
    ToolCodeName,     // is a name a tool's generated code uses itself (pysnmp's mibBuilder)
    TooLong,          // longer than MaxDescriptorLength
};

struct NameFinding {
    NameFault fault;
    std::size_t at; // the name's character the fault is found at
};

// At most one finding of each fault.
constexpr int MaxNameFindings = 9;

// Checks a name of `length` bytes. Its characters before `newFrom` are the name of its parent,
// with which a chained name starts and which was checked when the parent was defined: a fault
// found there is not reported again, so a fault is reported once, where it comes from, and not
// with every name under it. Fills `found` in the order of the faults above; returns how many.
int checkName(const char* name, std::size_t length, std::size_t newFrom,
              NameFinding (&found)[MaxNameFindings]);

bool isReservedWord(const char* name, std::size_t length);

// The longest of those words made of letters and digits alone, as a descriptor is: a longer
// descriptor is none of them.
std::size_t longestReservedDescriptorLength();

// The names SMI defines itself: the root arcs and the registration nodes of RFC1155-SMI, which
// the MIB imports from.
bool isSmiDefinedName(const char* name, std::size_t length);

// The names the code a tool generates from a MIB uses for itself.
bool isToolCodeName(const char* name, std::size_t length);
