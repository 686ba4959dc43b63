#include "chips/NativeMenuHost.h"

#include <QMenu>
#include <QMouseEvent>

namespace wrenfold {

MenuPointerEvent MenuPointerEvent::fromQt(const QMouseEvent& event, platform::Point screenPoint) {
    MenuPointerEvent result;
    result.control = event.modifiers().testFlag(Qt::MetaModifier);
    result.screenPoint = screenPoint;
    const bool right = event.button() == Qt::RightButton || event.buttons().testFlag(Qt::RightButton);
    const bool left = event.button() == Qt::LeftButton || event.buttons().testFlag(Qt::LeftButton);
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        result.type = right ? Type::rightDown : left ? Type::leftDown : Type::other;
        break;
    case QEvent::MouseButtonRelease:
        result.type = right ? Type::rightUp : left ? Type::leftUp : Type::other;
        break;
    case QEvent::MouseMove:
        result.type = right ? Type::rightDragged : left ? Type::leftDragged : Type::other;
        break;
    default:
        break;
    }
    return result;
}

bool NativeMenuHost::claims(const MenuPointerEvent& event, bool insideHost) const {
    if (!insideHost || (shouldClaim && !shouldClaim(event.screenPoint))) {
        return false;
    }
    switch (event.type) {
    case MenuPointerEvent::Type::rightDown:
    case MenuPointerEvent::Type::rightUp:
    case MenuPointerEvent::Type::rightDragged:
        return true;
    case MenuPointerEvent::Type::leftDown:
    case MenuPointerEvent::Type::leftUp:
    case MenuPointerEvent::Type::leftDragged:
        return event.control;
    case MenuPointerEvent::Type::other:
        return false;
    }
    return false;
}

std::optional<MenuModel> NativeMenuHost::popUp(const MenuPointerEvent& event) const {
    const bool opens = event.type == MenuPointerEvent::Type::rightDown ||
                       (event.type == MenuPointerEvent::Type::leftDown && event.control);
    if (!opens) {
        return std::nullopt;
    }
    if (popUpHandler) {
        popUpHandler(event);
        return std::nullopt;
    }
    if (!builder) {
        return std::nullopt;
    }
    auto menu = builder();
    return menu.isEmpty() ? std::nullopt : std::optional(std::move(menu));
}

void NativeMenuHost::popUpMenu(const MenuPointerEvent& event, QWidget* view, QPoint global) const {
    const auto model = popUp(event);
    if (!model) {
        return;
    }
    auto* menu = makeQMenu(*model, view);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
}

} // namespace wrenfold
