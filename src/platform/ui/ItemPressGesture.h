#pragma once

#include <QPointF>

#include <cstddef>
#include <optional>

namespace wrenfold::platform::ui {

// A primary press on one of a view's items: released over the same item it is a tap; moved the system's drag
// distance away first, it starts dragging the item instead and taps nothing.
class ItemPressGesture {
public:
    void press(std::size_t item, QPointF at);
    // The item pressed or released on no longer stands where it did (the view's items changed).
    void cancel() { pressed_.reset(); }
    // The item to drag out, once the pointer has moved far enough from the press; none before that.
    std::optional<std::size_t> move(QPointF at);
    // The item tapped: the one pressed, when the release is over it.
    std::optional<std::size_t> release(std::optional<std::size_t> itemUnderPointer);

private:
    std::optional<std::size_t> pressed_;
    QPointF pressPoint_;
};

} // namespace wrenfold::platform::ui
