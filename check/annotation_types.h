// The SYNTAX an annotations file may give an object, one row each: what type letters it fits,
// where a module imports it from, and what it lets the file add (a range or size, named numbers,
// a default). The checker holds the file to it and travix-dump's IMPORTS come from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What a type letter is in the strict module: c, i and l an Integer32, b and s an OCTET STRING,
// q a Counter64. A syntax fits a letter when it has that base type, tag and all.
enum class SyntaxBase : std::uint8_t { Integer, String, Counter64 };

struct SyntaxRow {
    const char* name;   // as the file gives it and the module writes it
    SyntaxBase base;    //
    const char* module; // the module it is imported from; null for ASN.1's own types
    std::int64_t low;   // the values (integers) or lengths (strings) it allows
    std::int64_t high;
    bool refinable;    // a range or size may narrow it
    bool namedNumbers; // an enumeration may be given (written INTEGER { ... })
    bool takesDefault; // a DEFVAL may be given
};

extern const SyntaxRow SyntaxRows[];
extern const std::size_t SyntaxRowCount;

// The row of that name (exact case), or null.
const SyntaxRow* findSyntax(std::string_view name);

// The base type a type letter has in the strict module; false for an unknown letter.
bool letterBase(char letter, SyntaxBase& base);

// The syntax a letter gives without an annotation: Integer32, OCTET STRING or Counter64.
const SyntaxRow& letterSyntax(char letter);

// "an Integer32", "an OCTET STRING", "a Counter64": what a base is called in messages.
const char* baseName(SyntaxBase base);

// The syntaxes of a base, comma-separated, for messages.
const char* syntaxesOf(SyntaxBase base);
