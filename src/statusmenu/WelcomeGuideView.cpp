#include "statusmenu/WelcomeGuideView.h"

#include <QCheckBox>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace wrenfold {

namespace {

QLabel* label(const QString& text, double pointSize, bool semibold, bool secondary, QWidget* parent) {
    auto* result = new QLabel(text, parent);
    QFont font = result->font();
    font.setPointSizeF(pointSize);
    if (semibold)
        font.setWeight(QFont::DemiBold);
    result->setFont(font);
    result->setWordWrap(true);
    if (secondary)
        result->setForegroundRole(QPalette::PlaceholderText);
    return result;
}

} // namespace

WelcomeGuideView::WelcomeGuideView(std::function<void(WelcomeGuideSelection)> onApply,
                                   std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent), onApply_(std::move(onApply)), onDismiss_(std::move(onDismiss)) {
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(22);
    column->addWidget(label(QStringLiteral("Recommended Vuze Settings"), 15, true, false, this));

    auto* toggles = new QVBoxLayout();
    toggles->setSpacing(10);
    hides_ = new QCheckBox(QStringLiteral("Hide the Vuze (auto-hide, and don’t wake it at the bottom edge)"),
                           this);
    scale_ = new QCheckBox(QStringLiteral("Use the scale effect when minimizing"), this);
    intoIcon_ = new QCheckBox(QStringLiteral("Minimize windows into their app icon"), this);
    for (auto* toggle : {hides_, scale_, intoIcon_}) {
        toggles->addWidget(toggle);
        connect(toggle, &QCheckBox::toggled, this, [this] {
            selection_ = {hides_->isChecked(), scale_->isChecked(), intoIcon_->isChecked()};
            refresh();
        });
    }
    column->addLayout(toggles);

    auto* back = new QWidget(this);
    auto* backColumn = new QVBoxLayout(back);
    backColumn->setContentsMargins(0, 0, 0, 0);
    backColumn->setSpacing(4);
    backColumn->addWidget(label(QStringLiteral("Want the Vuze back?"), 10, true, false, back));
    backColumn->addWidget(
        label(QStringLiteral("Press ⌥⌘D at any time — that’s macOS’s own shortcut for showing and "
                             "hiding the Vuze. You can also change this later from the Corvelle "
                             "menu bar item."),
              12, false, true, back));
    backOpacity_ = new QGraphicsOpacityEffect(back);
    back->setGraphicsEffect(backOpacity_);
    column->addWidget(back);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    buttons->addWidget(
        label(QStringLiteral("The screen will flash once when you apply this."), 10, false, true, this), 1);
    dismissButton_ = new QPushButton(QStringLiteral("Not Now"), this);
    dismissButton_->setShortcut(QKeySequence(Qt::Key_Escape));
    applyButton_ = new QPushButton(QStringLiteral("Apply Recommended Settings"), this);
    applyButton_->setDefault(true);
    applyButton_->setAutoDefault(true);
    buttons->addWidget(dismissButton_);
    buttons->addWidget(applyButton_);
    column->addLayout(buttons);
    connect(dismissButton_, &QPushButton::clicked, this, [this] {
        if (onDismiss_)
            onDismiss_();
    });
    connect(applyButton_, &QPushButton::clicked, this, [this] {
        if (onApply_ && !selection_.isEmpty())
            onApply_(selection_);
    });
    setSelection(selection_);
}

void WelcomeGuideView::setSelection(const WelcomeGuideSelection& selection) {
    selection_ = selection;
    for (const auto& [toggle, on] :
         {std::pair{hides_, selection.hidesVuze}, std::pair{scale_, selection.usesScaleMinimizeEffect},
          std::pair{intoIcon_, selection.minimizesIntoAppIcon}}) {
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(on);
    }
    refresh();
}

void WelcomeGuideView::refresh() {
    backOpacity_->setOpacity(selection_.hidesVuze ? 1.0 : 0.4);
    applyButton_->setEnabled(!selection_.isEmpty());
}

double WelcomeGuideView::backParagraphOpacity() const {
    return backOpacity_->opacity();
}

int welcomeWindowContentHeight(int fittingHeight, std::optional<double> visibleScreenHeight) {
    const double cap = visibleScreenHeight ? *visibleScreenHeight - 80 : 820;
    return std::max(200, static_cast<int>(std::floor(std::min<double>(cap, fittingHeight))));
}

} // namespace wrenfold
