#include "accessibility/AXWindowSnapshot.h"

namespace wrenfold {

std::optional<std::string> AXWindowTitleRead::text() const {
    if (kind_ != Kind::value)
        return std::nullopt;
    return text_;
}

std::optional<platform::AXError> AXWindowTitleRead::error() const {
    if (kind_ != Kind::unread)
        return std::nullopt;
    return error_;
}

} // namespace wrenfold
