#pragma once

#include "model/OptimisticWindowState.h"
#include "model/StripItem.h"
#include "stores/AppSettingsStore.h"

#include <optional>
#include <string>
#include <string_view>

namespace wrenfold {

// What a window chip shows and how big it is, decided without drawing: its layout, label, active look,
// marks and badge, and the sizes that follow from the strip's scale s. Lengths are in points.
struct WindowChipPresentation {
    static constexpr double kLabelCap = 140;     // × s
    static constexpr double kSlotHeight = 54;    // × s
    static constexpr double kIconOnlyWidth = 40; // × s
    static constexpr double kPillHeight = 34;    // × s
    static constexpr double kPillIcon = 22;      // × s
    static constexpr double kPressScale = 0.93;

    // The projection's own item, shared: a strip holds thousands of chips, rebuilt on every change.
    SharedStripItem item;
    std::string labelTitle;
    double scale = 1;
    // The label's width as measured, and the box it sits in: that width capped at 140 s and rounded up.
    double measuredLabelWidth = 0;
    double labelBoxWidth = 0;
    // The flags side by side: a strip holds thousands of chips.
    bool labelled = false;
    bool labelTruncated = false;
    bool labelIsActive = false;
    bool isFrontWindow = false;
    bool showRunningDot = true;
    std::optional<std::string> badgeText;

    bool operator==(const WindowChipPresentation&) const = default;

    struct Input {
        const SharedStripItem& item;
        std::string_view labelTitle;
        double scale = 1;
        bool iconOnly = false;
        // The item's application is in the messaging zone's list.
        bool isMessagingApp = false;
        bool isFrontWindow = false;
        bool showRunningDot = true;
        std::optional<std::string> badgeText;
        double measuredLabelWidth = 0;
        const OptimisticStates& optimisticStates;
    };
    static WindowChipPresentation make(const Input& input);

    // The whole chip: labelled 4 s + 10 s + icon + 6 s + label box + 10 s + 4 s, icon-only 40 s.
    double width() const;
    // The quiet hover's growth about the chip's bottom centre: min(1 + 6 s / w, 1.1), 1.1 without a width.
    static double quietHoverScale(double chipWidth, double scale);
};

} // namespace wrenfold
