#pragma once

#include <expected>

namespace wrenfold::platform {

// Whether this application opens when the user logs in.
enum class LoginItemStatus { unsupported, off, on, requiresApproval };

enum class LoginItemError {
    // The system has no place for login items that this process can reach.
    unsupported,
    // The entry could not be written or removed.
    writeFailed,
};

// The application's own login item. status() may block briefly and is called off the main thread;
// setEnabled() runs on the main thread.
class LoginItems {
public:
    virtual ~LoginItems() = default;
    virtual LoginItemStatus status() const = 0;
    virtual std::expected<void, LoginItemError> setEnabled(bool enabled) = 0;
    // Opens the system's settings where login items are managed; false when there is none.
    virtual bool openSettings() = 0;
};

} // namespace wrenfold::platform
