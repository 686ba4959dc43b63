#pragma once

#include "stacks/StackGridLayout.h"

#include <QObject>

#include <optional>

namespace wrenfold {

// Holds the item count the drawer grid takes its columns from for as long as one showing lasts, so that
// cells coming and going while the drawer is open add rows instead of reflowing the grid under the pointer.
struct DrawerColumnHold {
    bool isShowing = false;
    int showing = 0;
    std::optional<int> heldShowing;
    int heldCount = 0;

    // The new showing's number, or none when the drawer is already showing and visible.
    std::optional<int> beginShowing(bool panelVisible);
    void endShowing();
    // The first layout of a showing captures the count; an empty capture lays out three columns.
    int layoutCount(int count);
};

// One per taskbar unit: tells the drawer view each time the drawer is shown anew. Layout passes write the
// hold without publishing; only a new showing publishes.
class DrawerShowingModel final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    int showing() const { return showing_; }
    DrawerColumnHold& hold() { return hold_; }
    const DrawerColumnHold& hold() const { return hold_; }

    // Called when the drawer opens; publishes only when a new showing began.
    void beginShowing(bool panelVisible);
    void endShowing() { hold_.endShowing(); }

    // The grid for `displayedCount` cells (ghosts included) when the drawer has `memberCount` members;
    // none when both are 0 and the drawer shows its empty hint.
    std::optional<StackGridLayout::Result> gridLayout(int displayedCount, int memberCount,
                                                      const StackGridLayout::Limits& limits);

Q_SIGNALS:
    void showingChanged();

private:
    int showing_ = 0;
    DrawerColumnHold hold_;
};

} // namespace wrenfold
