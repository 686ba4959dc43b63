#pragma once

#include "platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>

namespace wrenfold::platform {
class Environment;
class UserDefaults;
} // namespace wrenfold::platform

// The values of the valued environment switches (and the glass switch, which is read as a value), parsed with
// exactly the forms and defaults their consumers rely on. Each function reads the environment it is given.
namespace wrenfold::switchvalues {

// VUZE_LIQUID_GLASS: on unless the value, trimmed of white space and line breaks, is exactly "0".
bool liquidGlass(const platform::Environment& environment);

// VUZE_RECONCILE_AX_TIMEOUT_MS: an integer of milliseconds (optional sign); absent, empty or not an integer:
// 100 ms. In seconds; nothing means no time limit (a value below 1).
std::optional<platform::TimeInterval> reconcileAxTimeout(const platform::Environment& environment);
// VUZE_SEED_AX_TIMEOUT_MS: the same form and default; "0" (and anything below 1) means no time limit.
std::optional<platform::TimeInterval> seedAxTimeout(const platform::Environment& environment);

// VUZE_DRAG_FLIGHT_MS: "minimum,maximum" in milliseconds, each trimmed; only when both are above 0 and the
// minimum does not exceed the maximum. In seconds; nothing means the built-in durations.
struct DragFlightRange {
    platform::TimeInterval minimum = 0;
    platform::TimeInterval maximum = 0;
    bool operator==(const DragFlightRange&) const = default;
};
std::optional<DragFlightRange> dragFlightRange(const platform::Environment& environment);

// VUZE_LABEL_ANIM: "duration,x1,y1,x2,y2" (milliseconds above 0, a cubic timing curve with x1 and x2 in
// 0...1); anything else gives 600 ms with the curve (0.5, 0, 0.15, 1). Duration in seconds.
struct LabelAnimation {
    platform::TimeInterval duration = 0.6;
    double x1 = 0.5;
    double y1 = 0;
    double x2 = 0.15;
    double y2 = 1;
    bool operator==(const LabelAnimation&) const = default;
};
LabelAnimation labelAnimation(const platform::Environment& environment);

// VUZE_INVENTORY_LOG: "1" on, "0" off, otherwise the user-defaults Boolean "InventoryLog" (absent: off).
bool inventoryLog(const platform::Environment& environment, const platform::UserDefaults& defaults);

// VUZE_PANEL_LEVEL: a decimal integer; nothing means the panels' built-in level.
std::optional<std::int64_t> panelLevel(const platform::Environment& environment);

// VUZE_PANEL_MATERIAL: one of these names, trimmed and compared without regard to case; nothing means the
// built-in material.
enum class PanelMaterial {
    popover,
    hudWindow,
    menu,
    underWindowBackground,
    sidebar,
    titlebar,
    selection,
    headerView,
    fullScreenUI,
    toolTip,
    sheet,
    windowBackground,
    contentBackground,
    underPageBackground,
};
std::optional<PanelMaterial> panelMaterial(const platform::Environment& environment);

// VUZE_STACK_POPUP_SNAPSHOT: "shelf", "trash", "fan:" and a folder path, or a folder path; nothing when the
// switch is absent or names no source.
struct StackPopupSource {
    enum class Kind { folder, fan, shelf, trash };
    Kind kind = Kind::folder;
    std::string folderPath; // for folder and fan
    bool operator==(const StackPopupSource&) const = default;
};
std::optional<StackPopupSource> stackPopupSnapshot(const platform::Environment& environment);

// VUZE_PANEL_SATURATION, trimmed and without regard to case: "candidate" gives `candidate`; a number above 0
// and at most 5 is used as is; anything else (absent included) gives 1.
double panelSaturation(const platform::Environment& environment, double candidate);

// VUZE_PANEL_THICKNESS: on when the trimmed value is exactly "1".
bool panelThickness(const platform::Environment& environment);

// VUZE_CHIP_PILL_FILL, trimmed: one opacity, or "normal,emphasized", each in 0...1; nothing means the
// theme's.
struct ChipPillFill {
    double normal = 0;
    std::optional<double> emphasized;
    bool operator==(const ChipPillFill&) const = default;
};
std::optional<ChipPillFill> chipPillFill(const platform::Environment& environment);

// VUZE_LABEL_INACTIVE, trimmed: an opacity in 0...1; nothing means the theme's.
std::optional<double> labelInactiveOpacity(const platform::Environment& environment);

// VUZE_SHELF_TILE: absent gives nothing (the theme's style); otherwise trimmed and compared without regard to
// case; any other value gives tray.
enum class ShelfTile { tray, graphite, blue, light };
std::optional<ShelfTile> shelfTile(const platform::Environment& environment);

// The glass numbers (VUZE_LIQUID_GLASS_CLEAR_TINT … _CONTENT_INSET): each trimmed and read as a decimal
// number; empty, not a number, not finite or outside its range gives its default.
struct GlassConfiguration {
    double clearTint = 0.4;                // 0...1
    double whiteOverlay = 0;               // 0...1
    double dimming = 0;                    // 0...1
    double border = 0.75;                  // 0...1
    double borderEdge = 0.5;               // 0...1
    double borderCut = 0.92;               // 0...1
    double borderSpread = 2.2;             // 0.5...6
    double borderWidth = 0.5;              // 0...4
    double borderInner = 0.21;             // 0...1
    double backgroundOpacity = 0;          // 0...1
    double windowBlur = 0;                 // 0...64
    double contentInset = 4;               // 0...12
    double backgroundPlateOpacity = 0.001; // fixed
    bool operator==(const GlassConfiguration&) const = default;
};
GlassConfiguration glassConfiguration(const platform::Environment& environment);

// VUZE_LIQUID_GLASS_SYSTEM_VARIANT, trimmed: "off" gives nothing (no variant); an integer in 0...40 selects
// that variant; anything else gives variant 3.
std::optional<int> systemGlassVariant(const platform::Environment& environment);

// VUZE_UPDATE_FEED_URL, verbatim; nothing means the update framework's own feed. Read at every request.
std::optional<std::string> updateFeedURL(const platform::Environment& environment);

} // namespace wrenfold::switchvalues
