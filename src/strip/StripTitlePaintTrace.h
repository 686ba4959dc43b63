#pragma once

#include "platform/WindowNumber.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace wrenfold {

namespace platform {
class Clock;
class Environment;
} // namespace platform

struct StripChip;

// A developer's record of when window titles reach the screen: with "WRENFOLD_TITLE_PAINT_TRACE" = "1" (read
// once, when the strip is made) every window chip painted with a title it was not last painted with prints
// "[titlepaint] window=<number> t=<uptime, 6 decimals>". The title stays out of the line; the uptime is the
// machine's monotonic clock, so a benchmark can set it against the moment it retitled the window.
class StripTitlePaintTrace {
public:
    using PrintLine = std::function<void(const std::string&)>;

    // None while the switch is off, so the strip's paints pay nothing for it.
    static std::unique_ptr<StripTitlePaintTrace> make(const platform::Environment& environment,
                                                      const platform::Clock& clock, PrintLine printLine);

    StripTitlePaintTrace(const platform::Clock& clock, PrintLine printLine);

    // Every chip the row paints; only window chips count.
    void chipPainted(const StripChip& chip);

private:
    const platform::Clock& clock_;
    PrintLine printLine_;
    std::map<platform::WindowNumber, std::string> paintedTitles_;
};

} // namespace wrenfold
