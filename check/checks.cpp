// The table of checks, from checks.def.
#include "checks.h"

#include <cstring>

// Rows follow checks.def's order, CHECK and DUMP_CHECK alike, so a row's index is its CheckId.
const CheckInfo Checks[] = {
#define CHECK(id, name, severity, summary) {name, Severity::severity, summary},
#define DUMP_CHECK(id, name, severity, summary) {name, Severity::severity, summary},
#include "checks.def"
#undef CHECK
#undef DUMP_CHECK
};

static_assert(sizeof Checks / sizeof Checks[0] == CheckRows, "one row an id");

// Only CHECK rows are counted, and travix-check's rows come first, so indexes below this count are
// its checks.
const std::size_t TravixCheckCount = 0
#define CHECK(id, name, severity, summary) +1
#define DUMP_CHECK(id, name, severity, summary)
#include "checks.def"
#undef CHECK
#undef DUMP_CHECK
    ;

bool findCheck(const char* name, std::size_t length, CheckId& id) {
    for (std::size_t i = 0; i < TravixCheckCount; ++i) {
        // The lengths are compared before the bytes so that a prefix never matches, and `name`
        // need not end in a NUL.
        if (std::strlen(Checks[i].name) == length &&
            std::memcmp(Checks[i].name, name, length) == 0) {
            id = static_cast<CheckId>(i);
            return true;
        }
    }
    return false;
}
