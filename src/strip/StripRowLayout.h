#pragma once

#include "platform/Geometry.h"
#include "platform/SharedText.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

// The lengths of a strip's row at its height: s = height / 54; chips 2 s apart inside a horizontal inset of
// H s, faded out over F s at both ends (H 7 and F 7 with balanced insets, else 20 and 16).
struct StripRowMetrics {
    static constexpr double kReferenceHeight = 54;
    // The strip panel is the bar outset by this on every side.
    static constexpr double kPanelMargin = 20;

    double scale = 1;
    double height = 54;
    double spacing = 2;
    double inset = 7;
    double fade = 7;
    double cornerRadius = 16;

    static StripRowMetrics make(double panelHeight, bool balancedInsets);
};

// Where each slot of a strip sits, in the strip's own space (origin at the bar's top left, y down): slots
// left to right in entry order, each as high as the bar and vertically centred.
struct StripRowLayout {
    struct Slot {
        platform::SharedText id;
        platform::Rect frame;
        bool operator==(const Slot&) const = default;
    };

    std::vector<Slot> slots;
    // The visible bar; narrower than the row while the row overflows it.
    platform::Size barSize;
    // The whole row's width, what the bar would need to show every slot.
    double contentWidth = 0;
    // The first slot that stays in place while the row scrolls; the slots' count when every slot scrolls.
    std::size_t pinnedFrom = 0;

    // `widths`: each slot's id and width, in order.
    static StripRowLayout make(const std::vector<std::pair<platform::SharedText, double>>& widths,
                               const StripRowMetrics& metrics);
    // The same, laid out into this layout's storage: a row relaid every animation frame keeps its slots'
    // ids rather than allocating them again.
    void assign(const std::vector<std::pair<platform::SharedText, double>>& widths,
                const StripRowMetrics& metrics);

    // Shows the row in a bar `visibleWidth` wide (at most the row's width), scrolled `originX` points in
    // (kept within the row): the slots move left by the scroll. The slots from `pinnedFrom` on (the folders
    // and the Trash) stay at the bar's right end, and the others scroll in the room left of them.
    void scroll(double visibleWidth, double originX, std::size_t pinnedFrom);
    // How far the row scrolls at most.
    double scrollRange() const { return std::max(0.0, contentWidth - barSize.width); }
    // Whether the slot scrolls with the row, and where those slots end in the bar.
    bool scrolls(std::size_t index) const { return index < pinnedFrom; }
    double scrollingEndX() const { return scrollingEndX_; }

    // The slot under a point of the strip's space; none between slots, outside the bar and where a scrolling
    // slot passes under the pinned ones.
    std::optional<std::size_t> hitTest(platform::Point point) const;
    const Slot* slot(std::string_view id) const;

private:
    double scrollingEndX_ = 0;
};

} // namespace wrenfold
