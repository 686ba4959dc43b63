#include "chips/StripFileDropEvents.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace wrenfold {

StripFileDropEvents::StripFileDropEvents(QWidget& widget, StripFileDropDelegate& delegate,
                                         std::function<platform::Point(QPointF)> toStripPoint)
    : QObject(&widget), delegate_(delegate), toStripPoint_(std::move(toStripPoint)) {
    widget.setAcceptDrops(true);
    widget.installEventFilter(this);
}

StripFileDropDelegate::DropInfo StripFileDropEvents::info(const QDropEvent& event) const {
    const auto urls = event.mimeData()->urls();
    return {toStripPoint_(event.position()), DragPasteboard{changeCount_, {urls.begin(), urls.end()}}};
}

void StripFileDropEvents::answer(QDropEvent& event, StripDropOperation operation) const {
    const bool allowsMove = event.possibleActions().testFlag(Qt::MoveAction);
    const auto shown = dropBadgeOperation(operation, allowsMove, delegate_.lastRoutedTarget(),
                                          delegate_.session(info(event).pasteboard).pinsFolders);
    switch (shown) {
    case StripDropOperation::none:
        event.ignore();
        return;
    case StripDropOperation::copy:
        event.setDropAction(Qt::CopyAction);
        break;
    case StripDropOperation::generic:
        event.setDropAction(Qt::MoveAction);
        break;
    }
    event.accept();
}

bool StripFileDropEvents::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto& enter = static_cast<QDragEnterEvent&>(*event);
        ++changeCount_;
        const auto drop = info(enter);
        if (!StripFileDropDelegate::validate(drop)) {
            enter.ignore();
            return true;
        }
        delegate_.entered(drop);
        // Qt hands the later moves of a drag only to a widget that took its enter, so a file drag is taken
        // wherever it comes in, even where a drop would go nowhere (left of the folders, say); the move Qt
        // sends right after the enter answers for this position.
        answer(enter, delegate_.updated(drop));
        enter.accept();
        return true;
    }
    case QEvent::DragMove: {
        auto& move = static_cast<QDragMoveEvent&>(*event);
        answer(move, delegate_.updated(info(move)));
        return true;
    }
    case QEvent::DragLeave:
        delegate_.exited({{}, DragPasteboard{changeCount_, {}}});
        return true;
    case QEvent::Drop: {
        auto& drop = static_cast<QDropEvent&>(*event);
        if (delegate_.perform(info(drop))) {
            // Always a copy at the drop itself: a move would tell the source to delete what it dragged.
            drop.setDropAction(Qt::CopyAction);
            drop.accept();
        } else {
            drop.ignore();
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace wrenfold
