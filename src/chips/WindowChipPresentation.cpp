#include "chips/WindowChipPresentation.h"

#include <algorithm>
#include <cmath>

namespace wrenfold {

WindowChipPresentation WindowChipPresentation::make(const Input& input) {
    const StripItem& item = input.item;
    const bool messagingChip = item.bundleIdentifier && !item.isAppLevelFallback && input.isMessagingApp;
    WindowChipPresentation chip;
    if (input.recycled) {
        chip.item = std::move(*input.recycled);
    } else {
        chip.item = item;
    }
    chip.labelTitle = input.labelTitle;
    chip.scale = input.scale;
    chip.labelled = !input.iconOnly && (item.showsTitle || messagingChip);
    const double cap = kLabelCap * input.scale;
    chip.measuredLabelWidth = input.measuredLabelWidth;
    chip.labelTruncated = input.measuredLabelWidth > cap;
    chip.labelBoxWidth = std::ceil(std::min(input.measuredLabelWidth, cap));
    // An action's predicted state shows at once; without one, the recorded one.
    const auto predicted = input.optimisticStates.find(item.actionWindowID);
    chip.labelIsActive = predicted != input.optimisticStates.end()
                             ? predicted->second.status == WindowStatus::active
                             : item.isOnDesktop;
    chip.isFrontWindow = input.isFrontWindow;
    chip.showRunningDot = input.showRunningDot;
    chip.badgeText = input.badgeText;
    return chip;
}

double WindowChipPresentation::width() const {
    return labelled ? (4 + 10 + kPillIcon + 6 + 10 + 4) * scale + labelBoxWidth : kIconOnlyWidth * scale;
}

double WindowChipPresentation::quietHoverScale(double chipWidth, double scale) {
    return chipWidth > 0 ? std::min(1 + 6 * scale / chipWidth, 1.1) : 1.1;
}

} // namespace wrenfold
