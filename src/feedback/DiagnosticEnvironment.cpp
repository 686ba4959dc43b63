#include "feedback/DiagnosticEnvironment.h"

#include "feedback/DiagnosticText.h"
#include "panels/DiagnosticVisibilityRecorder.h"

#include <algorithm>
#include <cmath>

namespace wrenfold {

namespace dt = diagnostictext;

namespace {

std::string truncated(double value) {
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

} // namespace

std::string diagnosticScreenText(const DiagnosticScreen& screen) {
    return truncated(screen.frame.width()) + "x" + truncated(screen.frame.height()) + "@" +
           (screen.scale ? truncated(*screen.scale) : "?") + "x";
}

std::string diagnosticDisplayLine(const DiagnosticScreen& screen, bool isMain) {
    return "display=" + screen.uuid.value_or("?") + " " + truncated(screen.frame.width()) + "x" +
           truncated(screen.frame.height()) + " scale=" + (screen.scale ? dt::number(*screen.scale) : "?") +
           " builtIn=" + dt::flag(screen.builtIn) + " main=" + dt::boolean(isMain) +
           // y grows downwards here, so the visible frame's bottom inset is the frame's bottom minus its own.
           " visibleInsetBottom=" + truncated(screen.frame.maxY() - screen.visibleFrame.maxY());
}

std::string diagnosticUnitLine(const DiagnosticUnit& unit) {
    std::string line = "unit=" + unit.surfaceID + " screen=";
    if (unit.screen) {
        line += unit.screen->uuid.value_or("?") + " " + truncated(unit.screen->frame.width()) + "x" +
                truncated(unit.screen->frame.height()) + " main=" + dt::boolean(unit.screen->isMain);
    } else {
        line += "? ?";
    }
    std::vector<std::string> reasons = unit.hideReasons;
    std::ranges::sort(reasons);
    return line + " visible=" + dt::boolean(unit.visible) + " reasons=" + dt::list(reasons) +
           " fullscreen=" + dt::flag(unit.fullscreenVerdict) +
           " source=" + unit.fullscreenSource.value_or("?");
}

std::string diagnosticVisibilityChangeLine(const DiagnosticVisibilityChange& change) {
    return "  at=" + dt::number(change.at.secondsSince1970) + " unit=" + change.unit +
           " screen=" + change.screen + " visible=" + dt::boolean(change.visible) +
           " reasons=" + dt::list(change.reasons) + " source=" + change.source;
}

std::string diagnosticGlassPath(const DiagnosticGlassFacts& glass) {
    if (!glass.gateOpen) {
        return "frosted";
    }
    if (glass.resolvedVariant) {
        return "variant " + std::to_string(*glass.resolvedVariant);
    }
    return glass.variantSwitchedOff ? "qt clear (variant switched off)" : "qt clear (no variant selector)";
}

std::string diagnosticGlassComposite(const DiagnosticGlassFacts& glass) {
    if (!glass.gateOpen) {
        return "off (frosted path)";
    }
    if (glass.glassBackgroundWindows == 0) {
        return "down (bar on the frosted fallback)";
    }
    return "up (" + std::to_string(glass.glassBackgroundWindows) + " background panel" +
           (glass.glassBackgroundWindows == 1 ? "" : "s") + ")";
}

std::vector<std::string> glassReadingWords(const std::string& reading) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= reading.size()) {
        const auto end = std::min(reading.find(' ', start), reading.size());
        const std::string word = reading.substr(start, end - start);
        if (!word.empty() && word.front() != 'R') {
            words.push_back(word);
        }
        start = end + 1;
    }
    return words;
}

std::optional<DiagnosticReport::GlassState> diagnosticGlassState(const std::optional<std::string>& live,
                                                                 const std::optional<std::string>& inactive,
                                                                 const std::optional<std::string>& active) {
    if (!live) {
        return std::nullopt;
    }
    const auto liveWords = glassReadingWords(*live);
    if (inactive && active && glassReadingWords(*inactive) == glassReadingWords(*active)) {
        return DiagnosticReport::Undecidable{*inactive, *active};
    }
    if (active && glassReadingWords(*active) == liveWords) {
        return DiagnosticReport::Active{};
    }
    if (inactive && glassReadingWords(*inactive) == liveWords) {
        return DiagnosticReport::Inactive{};
    }
    if (inactive || active) {
        return DiagnosticReport::Unmatched{inactive, active};
    }
    return std::nullopt;
}

DiagnosticScreen diagnosticScreen(const platform::Display& display, double scale) {
    const double pixelsPerPoint =
        display.backingScaleFactor > 0 && scale > 0 ? scale / display.backingScaleFactor : 1;
    const auto inPoints = [pixelsPerPoint](const platform::Rect& rect) {
        return platform::Rect(rect.minX() / pixelsPerPoint, rect.minY() / pixelsPerPoint,
                              rect.width() / pixelsPerPoint, rect.height() / pixelsPerPoint);
    };
    return {display.uuid.empty() ? std::nullopt : std::optional(display.uuid), inPoints(display.frame),
            inPoints(display.visibleFrame), scale, display.isBuiltin};
}

DiagnosticReport captureDiagnosticEnvironment(const DiagnosticEnvironmentInputs& inputs) {
    DiagnosticReport report;
    report.appVersion = inputs.appVersion;
    report.systemVersion = inputs.systemVersion;
    report.hardwareModel = inputs.hardwareModel;
    report.language = inputs.language;
    report.appearance = std::string(inputs.darkAppearance ? "dark" : "light") +
                        (inputs.appearanceFixed ? " (fixed)" : " (follows system)");
    report.reduceTransparency = inputs.reduceTransparency;
    report.increaseContrast = inputs.increaseContrast;
    report.reduceMotion = inputs.reduceMotion;
    for (const auto& screen : inputs.screens) {
        report.displays.push_back(diagnosticScreenText(screen));
    }
    report.glassPath = diagnosticGlassPath(inputs.glass);
    report.glassComposite = diagnosticGlassComposite(inputs.glass);
    report.glassRefresh =
        inputs.glass.supportsKeyStateHook ? "supported" : "unsupported (no _windowChangedKeyState)";
    report.glassTint = inputs.glass.tint;
    report.glassVariants = inputs.glass.variantReadings;
    report.glassPanels = inputs.glass.panelReadings;
    report.glassPanelsAtFirstActivation = inputs.glass.panelReadingsAtFirstActivation;
    return report;
}

} // namespace wrenfold
