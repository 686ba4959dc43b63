#include "settings/SettingsWindow.h"

#include "platform/ui/SymbolFont.h"
#include "platform/ui/UiFont.h"
#include "settings/SettingsWindowFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolBar>
#include <QWindow>

namespace wrenfold {

namespace {

constexpr int kIconSize = 22;

QIcon symbolIcon(SettingsTab tab, const QColor& color) {
    QPixmap pixmap(kIconSize * 2, kIconSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    platform::drawSymbol(painter, SettingsTabs::symbolName(tab), QRectF(0, 0, kIconSize, kIconSize), color);
    return QIcon(pixmap);
}

} // namespace

SettingsWindow::SettingsWindow(Callbacks callbacks)
    : QMainWindow(nullptr,
                  Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      callbacks_(std::move(callbacks)), toolbar_(new QToolBar(this)), scroll_(new QScrollArea(this)) {
    setObjectName(QStringLiteral("SettingsWindow"));
    toolbar_->setObjectName(QStringLiteral("SettingsToolbar"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(kIconSize, kIconSize));
    toolbar_->setFont(platform::ui::UiFont::font(11));
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    // Centred, as a preference window's toolbar is.
    auto* leading = new QWidget(toolbar_);
    leading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(leading);
    for (const auto tab : kSettingsTabs) {
        const QString title = QString::fromStdString(SettingsTabs::title(tab));
        auto* action = toolbar_->addAction(title);
        action->setObjectName(QString::fromUtf8(kSettingsTabRawValues.rawValue(tab).data()));
        action->setCheckable(true);
        action->setToolTip(title);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, tab] {
            if (callbacks_.selectTab)
                callbacks_.selectTab(tab);
        });
        actions_[tab] = action;
    }
    auto* trailing = new QWidget(toolbar_);
    trailing->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(trailing);
    addToolBar(Qt::TopToolBarArea, toolbar_);
    refreshIcons();

    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A tab taller than the screen leaves (Feedback with its diagnostics) scrolls inside the window.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(scroll_);
    setContent(nullptr);
    setFixedWidth(static_cast<int>(SettingsWindowFrame::kContentWidth));
}

void SettingsWindow::setSelectedTab(SettingsTab tab) {
    actions_.at(tab)->setChecked(true);
    setWindowTitle(QString::fromStdString(SettingsTabs::title(tab)));
}

void SettingsWindow::setContent(QWidget* content) {
    // The old content goes with its view tree and subscriptions.
    delete scroll_->takeWidget();
    scroll_->setWidget(content ? content : new QWidget);
}

QWidget* SettingsWindow::content() const {
    return scroll_->widget();
}

int SettingsWindow::toolbarHeight() const {
    return toolbar_->sizeHint().height();
}

void SettingsWindow::ensureNativeWindow() {
    // Shown as far as the toolkit knows, yet not exposed: destroyed, or hidden by the window manager (on
    // another desktop, minimized). Either way a new native window shows where the user is.
    if (isVisible() && windowHandle() && !windowHandle()->isExposed()) {
        hide();
        destroy();
    }
    winId();
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (callbacks_.willClose)
        callbacks_.willClose();
}

void SettingsWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && callbacks_.didResignKey)
        callbacks_.didResignKey();
    if (event->type() == QEvent::PaletteChange)
        refreshIcons();
}

void SettingsWindow::refreshIcons() {
    const QColor color = palette().color(QPalette::WindowText);
    for (const auto& [tab, action] : actions_)
        action->setIcon(symbolIcon(tab, color));
}

} // namespace wrenfold
