#include "panels/MenuTrackingObserver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>

namespace wrenfold {

MenuTrackingObserver::MenuTrackingObserver(std::function<void()> began, std::function<void()> ended,
                                           QObject* parent)
    : QObject(parent), began_(std::move(began)), ended_(std::move(ended)) {
    if (auto* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

MenuTrackingObserver::~MenuTrackingObserver() {
    if (auto* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool MenuTrackingObserver::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    // Only menus that are windows of their own: a menu embedded in another widget does not track.
    const auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || !menu->isWindow())
        return false;
    if (event->type() == QEvent::Show)
        began_();
    else
        ended_();
    return false;
}

} // namespace wrenfold
