#pragma once

#include "platform/sim/RecordingPanelWindowRoles.h"

#include <QRegion>

#include <optional>

namespace wrenfold::testing {

// The pixels a panel's window shows, as the recorded cut says; none while the window shows whole.
inline std::optional<QRegion> shownRegion(const platform::RecordingPanelWindowRoles& roles,
                                          platform::WindowNumber window) {
    const auto cut = roles.cut(window);
    if (!cut)
        return std::nullopt;
    QRegion region;
    for (const platform::Rect& rect : *cut)
        region += QRect(static_cast<int>(rect.minX()), static_cast<int>(rect.minY()),
                        static_cast<int>(rect.width()), static_cast<int>(rect.height()));
    return region;
}

} // namespace wrenfold::testing
