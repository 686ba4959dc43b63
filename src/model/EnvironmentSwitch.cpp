#include "model/EnvironmentSwitch.h"

#include "platform/Environment.h"

#include <array>

namespace wrenfold {

namespace {

// Every switch in the order of the enumeration: its variable and the rule that reads it.
struct SwitchEntry {
    std::string_view variable;
    SwitchKind kind;
};

constexpr std::array<SwitchEntry, kEnvironmentSwitchCount> kSwitches{{
    {"VUZE_ISSUE_LOG", SwitchKind::onByDefault},
    {"VUZE_EVENT_AX_ASYNC", SwitchKind::onByDefault},
    {"VUZE_RECONCILE_SKIP", SwitchKind::onByDefault},
    {"VUZE_SCAN_GATE", SwitchKind::onByDefault},
    {"VUZE_FRONTMOST_CACHE", SwitchKind::onByDefault},
    {"VUZE_CG_SNAPSHOT_REUSE", SwitchKind::onByDefault},
    {"VUZE_AX_ELEMENT_CACHE", SwitchKind::onByDefault},
    {"VUZE_ABSENT_SEAT_RELEASE", SwitchKind::onByDefault},
    {"VUZE_SKYLIGHT_FOCUS", SwitchKind::onByDefault},
    {"VUZE_FAST_WINDOW_HANDLE", SwitchKind::onByDefault},
    {"VUZE_BADGE_TARGETED", SwitchKind::onByDefault},
    {"VUZE_BADGE_PAUSE", SwitchKind::onByDefault},
    {"VUZE_MINIMIZE_SETTLE_GATE", SwitchKind::onByDefault},
    {"VUZE_HANDOFF_ACTIVE_GRACE", SwitchKind::onByDefault},
    {"VUZE_HANDOFF_ACTIVE_PREDICTION", SwitchKind::onByDefault},
    {"VUZE_STALE_ACTIVE_GUARD", SwitchKind::onByDefault},
    {"VUZE_DRAG_LANDING", SwitchKind::onByDefault},
    {"VUZE_LIQUID_GLASS", SwitchKind::onByDefault},
    {"VUZE_LIQUID_GLASS_VUZE_REFRACTION", SwitchKind::onByDefault},
    {"VUZE_LIQUID_GLASS_DIAGONAL_HIGHLIGHT", SwitchKind::onByDefault},
    {"VUZE_LIQUID_GLASS_HIGHLIGHT_BOOST", SwitchKind::onByDefault},
    {"VUZE_STRIP_BALANCED_INSETS", SwitchKind::onByDefault},
    {"VUZE_SPACE_INTENT", SwitchKind::onByDefault},
    {"VUZE_FULLSCREEN_INTENT", SwitchKind::onByDefault},
    {"VUZE_FULLSCREEN_SLS_VERDICT", SwitchKind::onByDefault},
    {"VUZE_OVERLAY_WINDOW_WATCH", SwitchKind::onByDefault},
    {"VUZE_SPACE_MEMBERSHIP_REPAIR", SwitchKind::onByDefault},
    {"VUZE_OVERLAY_SPACE", SwitchKind::onByDefault},
    {"VUZE_SCROLL_REVERSER", SwitchKind::onByDefault},
    {"VUZE_WINDOW_LIFT", SwitchKind::onByDefault},
    {"VUZE_WINDOW_LIFT_ANIM", SwitchKind::onByDefault},
    {"VUZE_WINDOW_LIFT_TILES", SwitchKind::onByDefault},
    {"VUZE_MENU_HOVER_SUSPEND", SwitchKind::onByDefault},
    {"VUZE_HOVER_MONITOR_LEAN", SwitchKind::onByDefault},
    {"VUZE_STRIP_HOVER_POLL", SwitchKind::onByDefault},
    {"VUZE_RESIZE_CURSOR", SwitchKind::onByDefault},
    {"VUZE_BAR_ARROW_CURSOR", SwitchKind::onByDefault},
    {"VUZE_CHIP_PRESS_DOWN", SwitchKind::onByDefault},
    {"VUZE_TITLE_SETTLE", SwitchKind::onByDefault},
    {"VUZE_FINDER_REOPEN_EVENT", SwitchKind::onByDefault},
    {"VUZE_DISPLAY_TRACE", SwitchKind::offByDefault},
    {"VUZE_LAUNCH_TRACE", SwitchKind::offByDefault},
    {"VUZE_CHIP_PROBE", SwitchKind::offByDefault},
    {"VUZE_CLICK_TRACE", SwitchKind::offByDefault},
    {"VUZE_HOVER_TRACE", SwitchKind::offByDefault},
    {"VUZE_EDGEHOVER_TRACE", SwitchKind::offByDefault},
    {"VUZE_STRIP_WHEEL_TRACE", SwitchKind::offByDefault},
    {"VUZE_CHIP_ANIM_TRACE", SwitchKind::offByDefault},
    {"VUZE_LABEL_PROBE", SwitchKind::offByDefault},
    {"VUZE_SPACE_INTENT_TRACE", SwitchKind::offByDefault},
    {"VUZE_SCROLL_REVERSER_TRACE", SwitchKind::offByDefault},
    {"VUZE_WINDOW_LIFT_TRACE", SwitchKind::offByDefault},
    {"VUZE_MINIMIZE_APP_FALLBACK", SwitchKind::offByDefault},
    {"VUZE_SIMULATE_NO_DESTROY", SwitchKind::offByDefault},
    {"VUZE_RECONCILE_AX_TIMEOUT_MS", SwitchKind::valued},
    {"VUZE_SEED_AX_TIMEOUT_MS", SwitchKind::valued},
    {"VUZE_DRAG_FLIGHT_MS", SwitchKind::valued},
    {"VUZE_LABEL_ANIM", SwitchKind::valued},
    {"VUZE_INVENTORY_LOG", SwitchKind::valued},
    {"VUZE_PANEL_LEVEL", SwitchKind::valued},
    {"VUZE_PANEL_MATERIAL", SwitchKind::valued},
    {"VUZE_STACK_POPUP_SNAPSHOT", SwitchKind::valued},
    {"VUZE_PANEL_SATURATION", SwitchKind::valued},
    {"VUZE_PANEL_THICKNESS", SwitchKind::valued},
    {"VUZE_CHIP_PILL_FILL", SwitchKind::valued},
    {"VUZE_LABEL_INACTIVE", SwitchKind::valued},
    {"VUZE_SHELF_TILE", SwitchKind::valued},
    {"VUZE_LIQUID_GLASS_CLEAR_TINT", SwitchKind::valued},
    {"VUZE_LIQUID_GLASS_WHITE_OVERLAY", SwitchKind::valued},
    {"VUZE_LIQUID_GLASS_DIMMING", SwitchKind::valued},
    {"VUZE_LIQUID_GLASS_BORDER", SwitchKind::valued},
    {"VUZE_LIQUID_GLASS_BORDER_EDGE", SwitchKind::valued},
    {"VUZE_LIQUID_GLASS_BORDER_CUT", SwitchKind::valued},
    {"VUZE_LIQUID_GLASS_BORDER_SPREAD", SwitchKind::valued},
    {"VUZE_LIQUID_GLASS_BORDER_WIDTH", SwitchKind::valued},
    {"VUZE_LIQUID_GLASS_BORDER_INNER", SwitchKind::valued},
    {"VUZE_LIQUID_GLASS_BACKGROUND_OPACITY", SwitchKind::valued},
    {"VUZE_LIQUID_GLASS_WINDOW_BLUR", SwitchKind::valued},
    {"VUZE_LIQUID_GLASS_CONTENT_INSET", SwitchKind::valued},
    {"VUZE_LIQUID_GLASS_SYSTEM_VARIANT", SwitchKind::valued},
    {"VUZE_UPDATE_FEED_URL", SwitchKind::valued},
}};

} // namespace

std::string_view variableName(EnvironmentSwitch environmentSwitch) {
    return kSwitches[static_cast<std::size_t>(environmentSwitch)].variable;
}

SwitchKind switchKind(EnvironmentSwitch environmentSwitch) {
    return kSwitches[static_cast<std::size_t>(environmentSwitch)].kind;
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
