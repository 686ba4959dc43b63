#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace wrenfold {

namespace platform {
class Clock;
class Environment;
} // namespace platform

// The launcher chips' part of the launch trace: with "VUZE_LAUNCH_TRACE" = "1" (read once, when made) each
// message becomes the line "[launch] BOUNCE bid=<bundle> t=<uptime, 3 decimals> <message>"; off, nothing.
class LauncherLaunchTrace {
public:
    using PrintLine = std::function<void(const std::string&)>;

    LauncherLaunchTrace(const platform::Environment& environment, const platform::Clock& clock,
                        PrintLine printLine);

    bool isEnabled() const { return static_cast<bool>(printLine_); }
    void write(std::string_view bundleID, std::string_view message) const;
    // The messages of one chip, for the owners that take a plain message function; empty when off.
    std::function<void(std::string_view)> forChip(std::string bundleID) const;

private:
    const platform::Clock& clock_;
    PrintLine printLine_;
};

} // namespace wrenfold
