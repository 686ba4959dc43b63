#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace wrenfold::platform {

// The status of the automation permission check: 0 when this process may send Finder Apple events.
namespace automation {
inline constexpr std::int32_t kGranted = 0;
inline constexpr std::int32_t kDenied = -1743;              // the user refused
inline constexpr std::int32_t kWouldRequireConsent = -1744; // not decided yet; asking would prompt
inline constexpr std::int32_t kProcessNotFound = -600;      // Finder is not running
} // namespace automation

// A script run that gave no text: the description of the error information the run returned, when it
// returned any.
struct ScriptFailure {
    std::optional<std::string> errorInfo;
    bool operator==(const ScriptFailure&) const = default;
};

// Finder's scripting interface: a script sent to it as Apple events, and the permission to do so. Every call
// blocks until Finder answers (or the script's own time-outs pass) and may be made from any thread.
class FinderScripting {
public:
    virtual ~FinderScripting() = default;

    // Compiles and runs `source`; the string value of its result.
    virtual std::expected<std::string, ScriptFailure> runScript(std::string_view source) = 0;
    // The permission to automate Finder. With `askUserIfNeeded` the system may show its consent prompt, and
    // the call returns once the user answered.
    virtual std::int32_t automationPermission(bool askUserIfNeeded) = 0;
};

} // namespace wrenfold::platform
