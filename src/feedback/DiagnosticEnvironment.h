#pragma once

#include "feedback/DiagnosticReport.h"
#include "platform/Displays.h"
#include "platform/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

struct DiagnosticVisibilityChange;

// One screen as the report describes it; the first screen is the main one.
struct DiagnosticScreen {
    std::optional<std::string> uuid;
    platform::Rect frame;        // window-server coordinates (y down)
    platform::Rect visibleFrame; // the same
    std::optional<double> scale; // none where the platform does not tell it
    std::optional<bool> builtIn;
};

// What the glass facilities of this process can tell.
struct DiagnosticGlassFacts {
    // The system glass is available: system support, the configuration's switch and the window blur.
    bool gateOpen = false;
    std::optional<int> resolvedVariant;
    // Why no variant resolved: the configuration has none (switched off), or the selector is missing.
    bool variantSwitchedOff = true;
    bool supportsKeyStateHook = false;
    int glassBackgroundWindows = 0;
    std::optional<std::string> tint;
    std::vector<DiagnosticReport::GlassReading> variantReadings;
    std::vector<DiagnosticReport::GlassReading> panelReadings;
    std::optional<std::vector<DiagnosticReport::GlassReading>> panelReadingsAtFirstActivation;
};

// One taskbar unit as section D lists it.
struct DiagnosticUnit {
    std::string surfaceID;
    // The screen holding the unit's strip panel; none without a panel or a screen.
    struct Screen {
        std::optional<std::string> uuid;
        platform::Rect frame;
        bool isMain = false;
    };
    std::optional<Screen> screen;
    bool visible = true;
    // The names of the reasons the panels are hidden for.
    std::vector<std::string> hideReasons;
    std::optional<bool> fullscreenVerdict;
    // None where the unit does not record what decided it.
    std::optional<std::string> fullscreenSource;
};

struct DiagnosticEnvironmentInputs {
    std::optional<std::string> appVersion;
    std::string systemVersion;
    std::optional<std::string> hardwareModel;
    std::string language;
    bool darkAppearance = false;
    // The application has an appearance of its own instead of following the system.
    bool appearanceFixed = false;
    bool reduceTransparency = false;
    bool increaseContrast = false;
    bool reduceMotion = false;
    std::vector<DiagnosticScreen> screens;
    DiagnosticGlassFacts glass;
};

DiagnosticReport captureDiagnosticEnvironment(const DiagnosticEnvironmentInputs& inputs);

// A display as the report lists it, in points as the units' screens are, beside `scale` (pixels per point as
// the toolkit draws on it): a frame counted in device pixels (the display's own scale below `scale`, as the
// X server's monitors are) is brought to points.
DiagnosticScreen diagnosticScreen(const platform::Display& display, double scale);

// "1512x982@2x"
std::string diagnosticScreenText(const DiagnosticScreen& screen);
// "display=UUID 1512x982 scale=2.0 builtIn=1 main=true visibleInsetBottom=0"
std::string diagnosticDisplayLine(const DiagnosticScreen& screen, bool isMain);
// "unit=… screen=… 1512x982 main=true visible=true reasons=[…] fullscreen=… source=…"
std::string diagnosticUnitLine(const DiagnosticUnit& unit);
// "  at=1765843200.5 unit=… screen=… visible=false reasons=[…] source=…", reasons in their stored order.
std::string diagnosticVisibilityChangeLine(const DiagnosticVisibilityChange& change);
std::string diagnosticGlassPath(const DiagnosticGlassFacts& glass);
std::string diagnosticGlassComposite(const DiagnosticGlassFacts& glass);
// The words of a reading that take part in comparisons: split at spaces, words beginning with "R" dropped.
std::vector<std::string> glassReadingWords(const std::string& reading);
// Which probe a live reading matches; none without a live reading or any probe.
std::optional<DiagnosticReport::GlassState> diagnosticGlassState(const std::optional<std::string>& live,
                                                                 const std::optional<std::string>& inactive,
                                                                 const std::optional<std::string>& active);

} // namespace wrenfold
