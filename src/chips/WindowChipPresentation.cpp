#include "chips/WindowChipPresentation.h"

#include <algorithm>
#include <cmath>

namespace wrenfold {

WindowChipPresentation WindowChipPresentation::make(const Input& input) {
    const StripItem& item = *input.item;
    const bool messagingChip = item.bundleIdentifier && !item.isAppLevelFallback && input.isMessagingApp;
    const double cap = kLabelCap * input.scale;
    // An action's predicted state shows at once; without one, the recorded one.
    const auto predicted = input.optimisticStates.find(item.actionWindowID);
    return {.item = input.item,
            .labelTitle = std::string(input.labelTitle),
            .scale = input.scale,
            .measuredLabelWidth = input.measuredLabelWidth,
            .labelBoxWidth = std::ceil(std::min(input.measuredLabelWidth, cap)),
            .labelled = !input.iconOnly && (item.showsTitle || messagingChip),
            .labelTruncated = input.measuredLabelWidth > cap,
            .labelIsActive = predicted != input.optimisticStates.end()
                                 ? predicted->second.status == WindowStatus::active
                                 : item.isOnDesktop,
            .isFrontWindow = input.isFrontWindow,
            .showRunningDot = input.showRunningDot,
            .badgeText = input.badgeText};
}

double WindowChipPresentation::width() const {
    return labelled ? (4 + 10 + kPillIcon + 6 + 10 + 4) * scale + labelBoxWidth : kIconOnlyWidth * scale;
}

double WindowChipPresentation::quietHoverScale(double chipWidth, double scale) {
    return chipWidth > 0 ? std::min(1 + 6 * scale / chipWidth, 1.1) : 1.1;
}

} // namespace wrenfold
