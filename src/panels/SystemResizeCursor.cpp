#include "panels/SystemResizeCursor.h"

#include "platform/Pointer.h"

namespace wrenfold {

void SystemResizeCursor::applyResize(const std::string& owner) {
    if (!owner_)
        pointer_.setCursor(platform::CursorShape::resizeUpDown);
    owner_ = owner;
}

void SystemResizeCursor::release(const std::string& owner) {
    if (owner_ != owner)
        return;
    pointer_.setCursor(platform::CursorShape::arrow);
    owner_.reset();
}

} // namespace wrenfold
