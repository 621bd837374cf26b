// The table of checks (checks.def) as the code uses it: an id a check, and what the table says
// of it.
#pragma once

#include <cstddef>

enum class Severity { Error, Warning };

enum class CheckId {
#define CHECK(id, name, severity, summary) id,
#define DUMP_CHECK(id, name, severity, summary) id,
#include "checks.def"
#undef CHECK
#undef DUMP_CHECK
};

// A set of checks is a 64-bit mask, a bit a CheckId (--disable).
constexpr std::size_t CheckRows = 0
#define CHECK(id, name, severity, summary) +1
#define DUMP_CHECK(id, name, severity, summary) +1
#include "checks.def"
#undef CHECK
#undef DUMP_CHECK
    ;
static_assert(CheckRows <= 64, "check ids are bits of a 64-bit mask");

struct CheckInfo {
    const char* name;
    Severity severity;
    const char* summary;
};

// All CheckRows rows; travix-check's come first, TravixCheckCount of them.
extern const CheckInfo Checks[];
extern const std::size_t TravixCheckCount;

inline const CheckInfo& checkInfo(CheckId id) {
    return Checks[static_cast<std::size_t>(id)];
}

// travix-check's check of that name; false when there is none.
bool findCheck(const char* name, std::size_t length, CheckId& id);
