#include "statusmenu/WelcomeGuideWindow.h"

#include <QCloseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace wrenfold {

WelcomeGuideWindow::WelcomeGuideWindow(const QString& title,
                                       std::function<void(WelcomeGuideSelection)> onApply,
                                       std::function<void()> onDismiss,
                                       std::optional<double> visibleScreenHeight)
    : QWidget(nullptr,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      onDismiss_(onDismiss) {
    setWindowTitle(title);
    auto* scroll = new QScrollArea(this);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFrameShape(QFrame::NoFrame);
    guide_ = new WelcomeGuideView(std::move(onApply), std::move(onDismiss));
    scroll->setWidget(guide_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // The height the guide needs at its fixed width, measured before the window is sized.
    guide_->adjustSize();
    const int fitting = guide_->heightForWidth(WelcomeGuideView::kWidth) > 0
                            ? guide_->heightForWidth(WelcomeGuideView::kWidth)
                            : guide_->sizeHint().height();
    setFixedSize(WelcomeGuideView::kWidth, welcomeWindowContentHeight(fitting, visibleScreenHeight));
}

void WelcomeGuideWindow::closeQuietly() {
    quiet_ = true;
    close();
}

void WelcomeGuideWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // Only the user's own close (the title bar's button, from the window system) declines the guide; the
    // application closing its windows as it quits does not.
    if (!quiet_ && event->spontaneous() && onDismiss_)
        onDismiss_();
}

} // namespace wrenfold
