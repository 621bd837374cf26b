// Civil dates from a count of seconds, without the C library's time functions, which differ
// between platforms and years.
#include "module_date.h"

ModuleDate moduleDateOf(std::int64_t seconds) {
    if (seconds < EarliestModuleTime)
        seconds = EarliestModuleTime;
    // Up to the year 9999: SMIv2's dates have four digits for it.
    constexpr std::int64_t LatestModuleTime = 253402300799; // 9999-12-31 23:59:59 UTC
    if (seconds > LatestModuleTime)
        seconds = LatestModuleTime;
    const std::int64_t days = seconds / 86400;
    const std::int64_t inDay = seconds % 86400;
    // Days to a date in the proleptic Gregorian calendar, by eras of 400 years from 0000-03-01.
    const std::int64_t shifted = days + 719468;
    const std::int64_t era = shifted / 146097;
    const std::int64_t dayOfEra = shifted - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    ModuleDate date{};
    date.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    date.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    date.year = yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0);
    date.hour = static_cast<int>(inDay / 3600);
    date.minute = static_cast<int>(inDay % 3600 / 60);
    return date;
}

bool parseSourceDateEpoch(const char* text, std::int64_t& seconds) {
    if (*text == '\0')
        return false;
    std::int64_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9' || value > (INT64_MAX - 9) / 10)
            return false;
        value = value * 10 + (*c - '0');
    }
    seconds = value;
    return true;
}
