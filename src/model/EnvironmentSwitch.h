#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wrenfold::platform {
class Environment;
}

namespace wrenfold {

// The process-environment switches, numbered 0 to 80 in this order. Each is read through the injected
// Environment, so a test can set any environment without touching the process. Most are read once, when their
// owner is built; the program never writes one.
enum class EnvironmentSwitch : std::uint8_t {
    // On unless the variable is exactly "0".
    issueLog,
    eventAxAsync,
    reconcileSkip,
    scanGate,
    frontmostCache,
    cgSnapshotReuse,
    axElementCache,
    absentSeatRelease,
    skylightFocus,
    fastWindowHandle,
    badgeTargeted,
    badgePause,
    minimizeSettleGate,
    handoffActiveGrace,
    handoffActivePrediction,
    staleActiveGuard,
    dragLanding,
    liquidGlass,
    liquidGlassVuzeRefraction,
    liquidGlassDiagonalHighlight,
    liquidGlassHighlightBoost,
    stripBalancedInsets,
    spaceIntent,
    fullscreenIntent,
    fullscreenSlsVerdict,
    overlayWindowWatch,
    spaceMembershipRepair,
    overlaySpace,
    scrollReverser,
    windowLift,
    windowLiftAnim,
    windowLiftTiles,
    menuHoverSuspend,
    hoverMonitorLean,
    stripHoverPoll,
    resizeCursor,
    barArrowCursor,
    chipPressDown,
    titleSettle,
    finderReopenEvent,
    // Off unless the variable is exactly "1".
    displayTrace,
    launchTrace,
    chipProbe,
    clickTrace,
    hoverTrace,
    edgehoverTrace,
    stripWheelTrace,
    chipAnimTrace,
    labelProbe,
    spaceIntentTrace,
    scrollReverserTrace,
    windowLiftTrace,
    minimizeAppFallback,
    simulateNoDestroy,
    // Valued: on whenever the variable exists; consumers read the value (see SwitchValues.h).
    reconcileAxTimeoutMs,
    seedAxTimeoutMs,
    dragFlightMs,
    labelAnim,
    inventoryLog,
    panelLevel,
    panelMaterial,
    stackPopupSnapshot,
    panelSaturation,
    panelThickness,
    chipPillFill,
    labelInactive,
    shelfTile,
    liquidGlassClearTint,
    liquidGlassWhiteOverlay,
    liquidGlassDimming,
    liquidGlassBorder,
    liquidGlassBorderEdge,
    liquidGlassBorderCut,
    liquidGlassBorderSpread,
    liquidGlassBorderWidth,
    liquidGlassBorderInner,
    liquidGlassBackgroundOpacity,
    liquidGlassWindowBlur,
    liquidGlassContentInset,
    liquidGlassSystemVariant,
    updateFeedUrl,
};

inline constexpr std::size_t kEnvironmentSwitchCount = 81;

enum class SwitchKind { onByDefault, offByDefault, valued };

// The "VUZE_" variable name.
std::string_view variableName(EnvironmentSwitch environmentSwitch);
// As the switch's entry in the table gives it.
SwitchKind switchKind(EnvironmentSwitch environmentSwitch);
// The rule of the switch's kind, by exact string comparison (nothing is trimmed or case-folded): on by
// default unless the value is "0"; off by default unless it is "1"; valued when the variable exists at all.
bool isEnabled(EnvironmentSwitch environmentSwitch, const platform::Environment& environment);
// The raw value, untouched; nothing when the variable is not set.
std::optional<std::string> stringValue(EnvironmentSwitch environmentSwitch,
                                       const platform::Environment& environment);

} // namespace wrenfold
