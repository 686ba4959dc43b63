#include "statusmenu/NativeVuzeDelayPresentation.h"

#include "statusmenu/NativeVuzePreferencesService.h"
#include "stores/AppSettingsStore.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wrenfold::NativeVuzeDelayPresentation {

namespace {

// The English text is the key of the translation tables.
QString text(const char* english) {
    return QCoreApplication::translate("StatusMenu", english);
}

} // namespace

std::string sectionTitle() {
    // Built once: the language changes only with a restart.
    static const std::string title = text("The Vuze (⌥⌘D to show/hide)").toStdString();
    return title;
}

std::string edgeSectionTitle(bool hasShortcut, const std::string& glyphs) {
    return hasShortcut ? text("Corvelle (%1 to show/hide)").arg(QString::fromStdString(glyphs)).toStdString()
                       : text("Corvelle").toStdString();
}

std::string label(int sliderStep) {
    if (sliderStep >= 31)
        return text("Never Wake").toStdString();
    if (sliderStep <= 0)
        return text("Always Visible").toStdString();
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
    return text("Apply “%1” (the Vuze will restart)")
        .arg(QString::fromStdString(label(AppSettingsStore::sliderStep(delay))))
        .toStdString();
}

} // namespace wrenfold::NativeVuzeDelayPresentation
