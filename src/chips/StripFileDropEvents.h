#pragma once

#include "chips/StripFileDropDelegate.h"

#include <QObject>

#include <cstdint>
#include <functional>

class QDropEvent;
class QWidget;

namespace wrenfold {

// Carries Qt's drag-and-drop events over a strip widget to its file-drop delegate: every drag becomes a new
// pasteboard (so the delegate's inspector reads it once), positions are handed over in the strip's own
// coordinates, and the answered operation shows the copy badge only where the drop copies (a pin of folders,
// a kept application or the Trash show the plain arrow, as a move, while hovering; the drop itself is always
// a copy, so the source never deletes what it dragged). Main thread.
class StripFileDropEvents final : public QObject {
public:
    // `toStripPoint` turns a widget position into the strip's coordinates.
    StripFileDropEvents(QWidget& widget, StripFileDropDelegate& delegate,
                        std::function<platform::Point(QPointF)> toStripPoint);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StripFileDropDelegate::DropInfo info(const QDropEvent& event) const;
    void answer(QDropEvent& event, StripDropOperation operation) const;

    StripFileDropDelegate& delegate_;
    std::function<platform::Point(QPointF)> toStripPoint_;
    std::int64_t changeCount_ = 0;
};

} // namespace wrenfold
