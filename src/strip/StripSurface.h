#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "strip/StripFrameBox.h"

#include <memory>
#include <optional>
#include <string>

namespace wrenfold {

// Which strip this is, how it looks, and what it shares with its panel.
struct StripSurface {
    std::string stripSurfaceID;
    // The display the strip is fixed to; none when the placement follows the settings.
    std::optional<std::string> displayUUID;
    ColorScheme colorScheme = ColorScheme::light;
    bool usesLiquidGlass = false;
    // Shared with the panel, which reads the reported geometry back.
    std::shared_ptr<StripFrameBox> frames = std::make_shared<StripFrameBox>();
    std::shared_ptr<PointerBox> pointer = std::make_shared<PointerBox>();
};

// A rectangle of the strip's space on screen; none until the panel has told where the strip is.
inline std::optional<platform::Rect> stripScreenRect(const StripFrameBox& frames,
                                                     const platform::Rect& stripRect) {
    const platform::Rect& root = frames.stripRootScreenRect;
    if (root == platform::Rect{}) {
        return std::nullopt;
    }
    // The strip's space is y down from the bar's top; the screen's is y up from the bottom.
    return platform::Rect(root.minX() + stripRect.minX(), root.maxY() - stripRect.maxY(), stripRect.width(),
                          stripRect.height());
}

} // namespace wrenfold
