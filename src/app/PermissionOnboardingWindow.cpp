#include "app/PermissionOnboardingWindow.h"

#include "app/PermissionEvent.h"
#include "app/PermissionRecoveryCoordinator.h"
#include "platform/ui/SymbolFont.h"

#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace wrenfold {

namespace {

QLabel* wrappingLabel(const QString& text, QWidget* parent, bool secondary) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    if (secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// The header's symbol, drawn from the symbol font in the accent colour: 28-point symbols stand about 34
// pixels tall.
class SymbolView final : public QWidget {
public:
    static constexpr int kSize = 34;

    SymbolView(std::string name, QWidget* parent) : QWidget(parent), name_(std::move(name)) {
        setFixedSize(kSize, kSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        platform::drawSymbol(painter, name_, QRectF(rect()), palette().color(QPalette::Highlight));
    }

private:
    std::string name_;
};

QLabel* boldLabel(const QString& text, QWidget* parent, double pointScale) {
    auto* label = wrappingLabel(text, parent, false);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * pointScale);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

} // namespace

PermissionOnboardingWindow::PermissionOnboardingWindow(PermissionRecoveryCoordinator& coordinator,
                                                       int systemMajorVersion)
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint),
      coordinator_(coordinator), systemMajorVersion_(systemMajorVersion) {
    setWindowTitle(QStringLiteral("Corvelle"));
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea_);
    setFixedSize(kContentWidth, kInitialHeight);
    connect(&coordinator_, &PermissionRecoveryCoordinator::presentationChanged, this,
            &PermissionOnboardingWindow::refresh);
    refresh();
}

void PermissionOnboardingWindow::refresh() {
    content_ = PermissionOnboardingContent::of(coordinator_.presentation(), systemMajorVersion_);

    auto* view = new QWidget;
    view->setFixedWidth(kContentWidth);
    auto* stack = new QVBoxLayout(view);
    stack->setContentsMargins(28, 28, 28, 28);
    stack->setSpacing(18);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new SymbolView(content_.icon.toStdString(), view);
    icon->setObjectName(QStringLiteral("icon"));
    header->addWidget(icon, 0, Qt::AlignVCenter);
    auto* headings = new QVBoxLayout;
    headings->setSpacing(4);
    headings->addWidget(boldLabel(content_.title, view, 1.25));
    headings->addWidget(wrappingLabel(content_.subtitle, view, true));
    header->addLayout(headings, 1);
    stack->addLayout(header);
    stack->addWidget(wrappingLabel(content_.body, view, true));

    if (content_.resetText) {
        auto* box = new QFrame(view);
        box->setObjectName(QStringLiteral("resetBox"));
        box->setStyleSheet(
            QStringLiteral("#resetBox { background: rgba(128, 128, 128, 26); border-radius: 8px; }"));
        auto* boxStack = new QVBoxLayout(box);
        boxStack->setContentsMargins(12, 12, 12, 12);
        boxStack->setSpacing(6);
        boxStack->addWidget(boldLabel(
            QCoreApplication::translate("PermissionOnboarding", "Switch already on but nothing happens?"),
            box, 0.95));
        boxStack->addWidget(wrappingLabel(*content_.resetText, box, true));
        stack->addWidget(box);
    }

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    if (content_.buttons.empty()) {
        auto* indicator = new QProgressBar(view);
        indicator->setRange(0, 0);
        indicator->setTextVisible(false);
        indicator->setFixedWidth(60);
        row->addWidget(indicator);
    }
    for (const auto button : content_.buttons) {
        auto* pushButton = new QPushButton(PermissionOnboardingContent::buttonTitle(button), view);
        if (button == PermissionOnboardingContent::Button::quit)
            pushButton->setShortcut(QKeySequence(Qt::Key_Escape));
        else if (button == content_.buttons.back())
            pushButton->setShortcut(QKeySequence(Qt::Key_Return));
        connect(pushButton, &QPushButton::clicked, this, [this, button] { press(button); });
        row->addWidget(pushButton);
    }
    stack->addLayout(row);
    stack->addStretch(1);

    // The old view goes with this replacement.
    scrollArea_->setWidget(view);
    view_ = view;
    // The coordinator publishes after performing a phase's effects, so the resize its updateGuide asked for
    // measured the previous content; the new content is measured here.
    fitToContent();
}

void PermissionOnboardingWindow::press(PermissionOnboardingContent::Button button) {
    using Button = PermissionOnboardingContent::Button;
    // The coordinator may close this window while handling the press, so nothing of it is touched afterwards.
    auto& coordinator = coordinator_;
    switch (button) {
    case Button::quit:
        coordinator.send(PermissionEvent::of(PermissionEvent::Kind::quitRequested));
        return;
    case Button::checkAgain:
        coordinator.send(PermissionEvent::of(PermissionEvent::Kind::recheckRequested));
        return;
    case Button::retry:
        coordinator.send(PermissionEvent::of(PermissionEvent::Kind::retryRequested));
        return;
    case Button::openSystemSettings:
        coordinator.openAccessibilitySettings();
        return;
    case Button::openApplicationsFolder:
        coordinator.openApplicationsFolder();
        return;
    }
}

int PermissionOnboardingWindow::contentHeight(double fittingHeight,
                                              std::optional<double> visibleScreenHeight) {
    if (!visibleScreenHeight)
        return static_cast<int>(std::clamp(fittingHeight, double{kMinimumHeight}, double{kMaximumHeight}));
    const double height = std::min(*visibleScreenHeight - kScreenMargin, fittingHeight);
    if (std::isnan(height) || height < kMinimumHeight)
        return kMinimumHeight;
    return static_cast<int>(std::ceil(height));
}

void PermissionOnboardingWindow::fitToContent() {
    const double fitting = view_->layout()->totalHeightForWidth(kContentWidth);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const auto height = contentHeight(
        fitting, screen ? std::optional<double>(screen->availableGeometry().height()) : std::nullopt);
    if (size() == QSize(kContentWidth, height))
        return;
    const QPoint centre = frameGeometry().center();
    setFixedSize(kContentWidth, height);
    move(pos() + centre - frameGeometry().center());
}

} // namespace wrenfold
