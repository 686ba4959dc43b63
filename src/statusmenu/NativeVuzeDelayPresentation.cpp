#include "statusmenu/NativeVuzeDelayPresentation.h"

#include "statusmenu/NativeVuzePreferencesService.h"
#include "stores/AppSettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wrenfold::NativeVuzeDelayPresentation {

std::string sectionTitle() {
    return "The Vuze (⌥⌘D to show/hide)";
}

std::string edgeSectionTitle(bool hasShortcut, const std::string& glyphs) {
    return hasShortcut ? "Corvelle (" + glyphs + " to show/hide)" : "Corvelle";
}

std::string label(int sliderStep) {
    if (sliderStep >= 31)
        return "Never Wake";
    if (sliderStep <= 0)
        return "Always Visible";
    char text[16];
    std::snprintf(text, sizeof text, "%.1fs", AppSettingsStore::autoHideDelay(sliderStep));
    return text;
}

double delay(const NativeVuzeAutohideState& state) {
    if (!state.enabled)
        return AppSettingsStore::kAutoHideOff;
    double value = state.delay.value_or(0.5);
    value = std::isfinite(value) ? std::max(value, 0.1) : 1.0;
    if (value >= AppSettingsStore::kAutoHideNever)
        return AppSettingsStore::kAutoHideNever;
    const int step = value <= 0.1 ? 0 : static_cast<int>(std::round((std::min(value, 3.0) - 0.1) / 0.1));
    return AppSettingsStore::autoHideDelay(step + 1);
}

bool needsApply(double current, double pending) {
    return AppSettingsStore::sliderStep(current) != AppSettingsStore::sliderStep(pending);
}

std::string applyTitle(double delay) {
    return "Apply “" + label(AppSettingsStore::sliderStep(delay)) + "” (the Vuze will restart)";
}

} // namespace wrenfold::NativeVuzeDelayPresentation
