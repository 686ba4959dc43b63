#include "platform/Time.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace wrenfold::platform {

std::string Date::iso8601(bool withMilliseconds) const {
    // Truncate (not round) to the shown precision so a time stamp never lies about the future.
    const double totalMs = std::floor(secondsSince1970 * 1000.0);
    const auto wholeSeconds = static_cast<std::time_t>(std::floor(totalMs / 1000.0));
    const int ms = static_cast<int>(totalMs - static_cast<double>(wholeSeconds) * 1000.0);
    std::tm utc{};
    gmtime_r(&wholeSeconds, &utc);
    char buffer[64];
    if (withMilliseconds) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                      utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, ms);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900,
                      utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    }
    return buffer;
}

} // namespace wrenfold::platform
