#include "panels/TaskbarPanel.h"

#include "platform/ui/ScreenCoordinates.h"

#include <QResizeEvent>

namespace wrenfold {

TaskbarPanel::TaskbarPanel(Kind kind, QString name, Role role, platform::PanelWindowRoles* roles)
    : kind_(kind), role_(role), roles_(roles) {
    // The window manager must neither place, constrain nor focus a taskbar panel: it bypasses every panel but
    // the docks, as a pop-up placed beside a chip and never becoming key needs. Docks are managed so their
    // reserved band counts; the window manager leaves a dock where it is put and never focuses it.
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
    if (role != Role::dock)
        flags |= Qt::X11BypassWindowManagerHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(name);
    setWindowTitle(name);
}

TaskbarPanel::~TaskbarPanel() {
    if (roles_ && publishedBand_)
        roles_->reserveBottomBand(windowNumber(), std::nullopt);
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
    if (!isVisible() && roles_)
        roles_->assign(static_cast<platform::WindowNumber>(winId()), role_);
    show();
    raise();
    publishReservedBand();
}

void TaskbarPanel::orderOut() {
    hide();
    publishReservedBand();
}

void TaskbarPanel::setReservedBand(std::optional<platform::Rect> band, double primaryScreenMaxY) {
    if (band)
        band = platform::ui::ScreenCoordinates(primaryScreenMaxY).toWindowServer(*band);
    reservedBand_ = band;
    publishReservedBand();
}

void TaskbarPanel::publishReservedBand() {
    const auto band = effectiveReservedBand();
    if (!roles_ || band == publishedBand_ || !internalWinId())
        return;
    publishedBand_ = band;
    roles_->reserveBottomBand(windowNumber(), band);
}

void TaskbarPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_)
        content_->setGeometry(rect());
}

} // namespace wrenfold
