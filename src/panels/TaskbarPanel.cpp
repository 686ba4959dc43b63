#include "panels/TaskbarPanel.h"

#include "platform/ui/ScreenCoordinates.h"

#include <QResizeEvent>

namespace wrenfold {

TaskbarPanel::TaskbarPanel(Kind kind, QString name) : kind_(kind) {
    // The window manager must neither place, constrain nor focus a taskbar panel: it bypasses it, as a panel
    // that sits 12 pt below the screen's bottom edge and never becomes key needs.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint |
                   Qt::X11BypassWindowManagerHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(name);
    setWindowTitle(name);
}

void TaskbarPanel::setFrame(const platform::Rect& frame, double primaryScreenMaxY) {
    frame_ = frame;
    setGeometry(platform::ui::ScreenCoordinates(primaryScreenMaxY).toQtAligned(frame));
}

void TaskbarPanel::setAlpha(double alpha) {
    alpha_ = alpha;
    setWindowOpacity(alpha);
}

void TaskbarPanel::setIgnoresMouseEvents(bool ignores) {
    ignoresMouseEvents_ = ignores;
    setAttribute(Qt::WA_TransparentForMouseEvents, ignores);
}

void TaskbarPanel::setContent(QWidget* content) {
    delete content_.data();
    content_ = content;
    if (!content)
        return;
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
}

void TaskbarPanel::orderFront() {
    show();
    raise();
}

void TaskbarPanel::orderOut() {
    hide();
}

void TaskbarPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_)
        content_->setGeometry(rect());
}

} // namespace wrenfold
