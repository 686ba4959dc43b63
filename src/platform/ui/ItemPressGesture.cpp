#include "platform/ui/ItemPressGesture.h"

#include <QApplication>

#include <utility>

namespace wrenfold::platform::ui {

void ItemPressGesture::press(std::size_t item, QPointF at) {
    pressed_ = item;
    pressPoint_ = at;
}

std::optional<std::size_t> ItemPressGesture::move(QPointF at) {
    if (!pressed_ || (at - pressPoint_).manhattanLength() < QApplication::startDragDistance())
        return std::nullopt;
    return std::exchange(pressed_, std::nullopt);
}

std::optional<std::size_t> ItemPressGesture::release(std::optional<std::size_t> itemUnderPointer) {
    const auto pressed = std::exchange(pressed_, std::nullopt);
    if (!pressed || itemUnderPointer != pressed)
        return std::nullopt;
    return pressed;
}

} // namespace wrenfold::platform::ui
