// The module's date: SOURCE_DATE_EPOCH when set, so that a build is reproducible, else the time
// the definition file was last changed.
#pragma once

#include "dump_settings.h"

#include <cstdint>

// SMI's dates start in 1990: libsmi warns of an earlier one. Build systems that zero file times
// (to 1970 or 1980) would otherwise get a warning for every module.
constexpr std::int64_t EarliestModuleTime = 631152000; // 1990-01-01 00:00 UTC

// The UTC minute of `seconds` since 1970, no earlier than EarliestModuleTime.
ModuleDate moduleDateOf(std::int64_t seconds);

// Reads SOURCE_DATE_EPOCH's value: decimal seconds since 1970. False when it is not one.
bool parseSourceDateEpoch(const char* text, std::int64_t& seconds);
