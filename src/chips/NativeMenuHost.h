#pragma once

#include "chips/ClosureMenuItem.h"
#include "platform/Geometry.h"

#include <functional>
#include <optional>

class QMouseEvent;
class QPoint;
class QWidget;

namespace wrenfold {

// A mouse event as the context-menu host sees it: its kind, whether Control was held and the pointer's
// position on screen at that moment.
struct MenuPointerEvent {
    enum class Type { leftDown, leftUp, leftDragged, rightDown, rightUp, rightDragged, other };
    Type type = Type::other;
    bool control = false;
    platform::Point screenPoint;

    // Control is Qt's MetaModifier.
    static MenuPointerEvent fromQt(const QMouseEvent& event, platform::Point screenPoint);
};

// The context-menu host over a chip: it lets plain clicks, drags, hover and scrolling through to the chip and
// claims only secondary clicks and Control-clicks, then asks its owner for a menu built at that moment (or
// hands the event to the owner's own pop-up routine). The strip's canvas asks it for each event over a chip.
class NativeMenuHost {
public:
    std::function<MenuModel()> builder;
    // When set it replaces the builder.
    std::function<void(const MenuPointerEvent&)> popUpHandler;
    // Asked with the pointer's screen position, not the hit-tested point.
    std::function<bool(platform::Point)> shouldClaim;

    // Whether the host takes the event; `insideHost` is the ordinary hit test of the chip's area.
    bool claims(const MenuPointerEvent& event, bool insideHost) const;
    // For a secondary click or a Control-click: the owner's pop-up routine runs, or the menu to show is
    // built. Nothing to show for an empty menu or a host without either function (the click is swallowed).
    std::optional<MenuModel> popUp(const MenuPointerEvent& event) const;
    // popUp(), and the menu shown as a QMenu owned by `view` at a global position, deleted when it closes.
    void popUpMenu(const MenuPointerEvent& event, QWidget* view, QPoint global) const;
};

} // namespace wrenfold
