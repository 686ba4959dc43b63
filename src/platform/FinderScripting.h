#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::platform {

// The status of the automation permission check: 0 when this process may send Finder Apple events.
namespace automation {
inline constexpr std::int32_t kGranted = 0;
inline constexpr std::int32_t kDenied = -1743;              // the user refused
inline constexpr std::int32_t kWouldRequireConsent = -1744; // not decided yet; asking would prompt
inline constexpr std::int32_t kProcessNotFound = -600;      // Finder is not running
} // namespace automation

// Error codes of an Apple event sent to Finder (0: done).
namespace appleevent {
inline constexpr std::int32_t kWouldRequireConsent = -1744;
inline constexpr std::int32_t kNotPermitted = -1743;
inline constexpr std::int32_t kNoUserInteraction = -1713; // Finder would need to ask the user
inline constexpr std::int32_t kTimeout = -1712;
inline constexpr std::int32_t kEventNotHandled = -1708;
inline constexpr std::int32_t kCoercionFail = -1700;
inline constexpr std::int32_t kProcessNotFound = -600;
inline constexpr std::int32_t kUserCanceled = -128;
} // namespace appleevent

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

    // ---- The Trash and windows, each one Apple event that never prompts for consent; 0 or its error code.
    // An interactive request may let Finder ask the user (a locked item, a password) and waits longer.
    // The number of items in the Trash.
    virtual std::expected<std::int64_t, std::int32_t> countTrashItems() = 0;
    // The file URL of every item in the Trash, in Finder's order; a folder's ends in "/".
    virtual std::expected<std::vector<std::string>, std::int32_t> trashItemURLs() = 0;
    virtual std::int32_t emptyTrash(bool interactive) = 0;
    // Moves the items at the paths to the Trash.
    virtual std::int32_t deleteItems(const std::vector<std::string>& paths, bool interactive) = 0;
    // Brings Finder to the front.
    virtual std::int32_t activate() = 0;
    // Opens a window on the Trash.
    virtual std::int32_t openTrash() = 0;
    // Shows the item at the path selected in a Finder window.
    virtual std::int32_t reveal(const std::string& path) = 0;
    // The event an application gets when it is clicked while running: Finder opens a window when it has none.
    virtual std::int32_t reopen() = 0;
};

} // namespace wrenfold::platform
