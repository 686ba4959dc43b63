#pragma once

#include <optional>
#include <string>

namespace wrenfold {

namespace platform {
class Pointer;
}

// The north-south resize cursor over the strip's resize grip and during a height drag, shared by every unit:
// the unit that set it (by its strip surface identifier) owns it, and only the owner puts the arrow back.
class SystemResizeCursor {
public:
    explicit SystemResizeCursor(platform::Pointer& pointer) : pointer_(pointer) {}
    SystemResizeCursor(const SystemResizeCursor&) = delete;
    SystemResizeCursor& operator=(const SystemResizeCursor&) = delete;

    void applyResize(const std::string& owner);
    // Back to the arrow when `owner` holds the resize shape.
    void release(const std::string& owner);
    const std::optional<std::string>& owner() const { return owner_; }

private:
    platform::Pointer& pointer_;
    std::optional<std::string> owner_;
};

} // namespace wrenfold
