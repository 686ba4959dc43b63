#include "model/EnvironmentSwitch.h"

#include "platform/Environment.h"

#include <array>

namespace wrenfold {

namespace {

constexpr std::array<std::string_view, kEnvironmentSwitchCount> kVariableNames{
    "VUZE_ISSUE_LOG",
    "VUZE_EVENT_AX_ASYNC",
    "VUZE_RECONCILE_SKIP",
    "VUZE_SCAN_GATE",
    "VUZE_FRONTMOST_CACHE",
    "VUZE_CG_SNAPSHOT_REUSE",
    "VUZE_AX_ELEMENT_CACHE",
    "VUZE_ABSENT_SEAT_RELEASE",
    "VUZE_SKYLIGHT_FOCUS",
    "VUZE_FAST_WINDOW_HANDLE",
    "VUZE_BADGE_TARGETED",
    "VUZE_BADGE_PAUSE",
    "VUZE_MINIMIZE_SETTLE_GATE",
    "VUZE_HANDOFF_ACTIVE_GRACE",
    "VUZE_HANDOFF_ACTIVE_PREDICTION",
    "VUZE_STALE_ACTIVE_GUARD",
    "VUZE_DRAG_LANDING",
    "VUZE_LIQUID_GLASS",
    "VUZE_LIQUID_GLASS_VUZE_REFRACTION",
    "VUZE_LIQUID_GLASS_DIAGONAL_HIGHLIGHT",
    "VUZE_LIQUID_GLASS_HIGHLIGHT_BOOST",
    "VUZE_STRIP_BALANCED_INSETS",
    "VUZE_SPACE_INTENT",
    "VUZE_FULLSCREEN_INTENT",
    "VUZE_FULLSCREEN_SLS_VERDICT",
    "VUZE_OVERLAY_WINDOW_WATCH",
    "VUZE_SPACE_MEMBERSHIP_REPAIR",
    "VUZE_OVERLAY_SPACE",
    "VUZE_SCROLL_REVERSER",
    "VUZE_WINDOW_LIFT",
    "VUZE_WINDOW_LIFT_ANIM",
    "VUZE_WINDOW_LIFT_TILES",
    "VUZE_MENU_HOVER_SUSPEND",
    "VUZE_HOVER_MONITOR_LEAN",
    "VUZE_STRIP_HOVER_POLL",
    "VUZE_RESIZE_CURSOR",
    "VUZE_BAR_ARROW_CURSOR",
    "VUZE_CHIP_PRESS_DOWN",
    "VUZE_TITLE_SETTLE",
    "VUZE_FINDER_REOPEN_EVENT",
    "VUZE_DISPLAY_TRACE",
    "VUZE_LAUNCH_TRACE",
    "VUZE_CHIP_PROBE",
    "VUZE_CLICK_TRACE",
    "VUZE_HOVER_TRACE",
    "VUZE_EDGEHOVER_TRACE",
    "VUZE_STRIP_WHEEL_TRACE",
    "VUZE_CHIP_ANIM_TRACE",
    "VUZE_LABEL_PROBE",
    "VUZE_SPACE_INTENT_TRACE",
    "VUZE_SCROLL_REVERSER_TRACE",
    "VUZE_WINDOW_LIFT_TRACE",
    "VUZE_MINIMIZE_APP_FALLBACK",
    "VUZE_SIMULATE_NO_DESTROY",
    "VUZE_RECONCILE_AX_TIMEOUT_MS",
    "VUZE_SEED_AX_TIMEOUT_MS",
    "VUZE_DRAG_FLIGHT_MS",
    "VUZE_LABEL_ANIM",
    "VUZE_INVENTORY_LOG",
    "VUZE_PANEL_LEVEL",
    "VUZE_PANEL_MATERIAL",
    "VUZE_STACK_POPUP_SNAPSHOT",
    "VUZE_PANEL_SATURATION",
    "VUZE_PANEL_THICKNESS",
    "VUZE_CHIP_PILL_FILL",
    "VUZE_LABEL_INACTIVE",
    "VUZE_SHELF_TILE",
    "VUZE_LIQUID_GLASS_CLEAR_TINT",
    "VUZE_LIQUID_GLASS_WHITE_OVERLAY",
    "VUZE_LIQUID_GLASS_DIMMING",
    "VUZE_LIQUID_GLASS_BORDER",
    "VUZE_LIQUID_GLASS_BORDER_EDGE",
    "VUZE_LIQUID_GLASS_BORDER_CUT",
    "VUZE_LIQUID_GLASS_BORDER_SPREAD",
    "VUZE_LIQUID_GLASS_BORDER_WIDTH",
    "VUZE_LIQUID_GLASS_BORDER_INNER",
    "VUZE_LIQUID_GLASS_BACKGROUND_OPACITY",
    "VUZE_LIQUID_GLASS_WINDOW_BLUR",
    "VUZE_LIQUID_GLASS_CONTENT_INSET",
    "VUZE_LIQUID_GLASS_SYSTEM_VARIANT",
    "VUZE_UPDATE_FEED_URL",
};

constexpr std::uint8_t kFirstOffByDefault = 40;
constexpr std::uint8_t kFirstValued = 54;

} // namespace

std::string_view variableName(EnvironmentSwitch environmentSwitch) {
    return kVariableNames[static_cast<std::size_t>(environmentSwitch)];
}

SwitchKind switchKind(EnvironmentSwitch environmentSwitch) {
    const auto number = static_cast<std::uint8_t>(environmentSwitch);
    if (number < kFirstOffByDefault) {
        return SwitchKind::onByDefault;
    }
    return number < kFirstValued ? SwitchKind::offByDefault : SwitchKind::valued;
}

bool isEnabled(EnvironmentSwitch environmentSwitch, const platform::Environment& environment) {
    const std::optional<std::string> value = stringValue(environmentSwitch, environment);
    switch (switchKind(environmentSwitch)) {
    case SwitchKind::onByDefault:
        return value != "0";
    case SwitchKind::offByDefault:
        return value == "1";
    case SwitchKind::valued:
        return value.has_value();
    }
    return false;
}

std::optional<std::string> stringValue(EnvironmentSwitch environmentSwitch,
                                       const platform::Environment& environment) {
    return environment.value(variableName(environmentSwitch));
}

} // namespace wrenfold
