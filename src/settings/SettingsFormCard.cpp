#include "settings/SettingsFormCard.h"

#include "platform/ui/SecondaryText.h"
#include "platform/ui/UiFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace wrenfold {

namespace {

constexpr double kCornerRadius = 12;
constexpr int kHorizontalMargin = 14;
constexpr int kRowVerticalMargin = 11;

class Divider final : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor color = palette().color(QPalette::WindowText);
        // A separator at half strength.
        color.setAlphaF(0.06f);
        painter.fillRect(rect(), color);
    }
};

} // namespace

SettingsFormCard::SettingsFormCard(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(kHorizontalMargin, 0, kHorizontalMargin, 0);
    layout_->setSpacing(0);
}

void SettingsFormCard::addDividerIfNeeded() {
    if (layout_->count() > 0)
        layout_->addWidget(new Divider(this));
}

QWidget* SettingsFormCard::addRow(const QString& title, QWidget* control) {
    return addRow(makeLabel(title, 13, false), control);
}

QWidget* SettingsFormCard::addRow(QWidget* leading, QWidget* control) {
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, kRowVerticalMargin, 0, kRowVerticalMargin);
    rowLayout->setSpacing(10);
    leading->setParent(row);
    rowLayout->addWidget(leading, 1);
    rowLayout->addSpacing(12);
    control->setParent(row);
    rowLayout->addWidget(control, 0, Qt::AlignVCenter);
    addDividerIfNeeded();
    layout_->addWidget(row);
    return row;
}

void SettingsFormCard::addWidgetRow(QWidget* content) {
    auto* row = new QWidget(this);
    auto* rowLayout = new QVBoxLayout(row);
    rowLayout->setContentsMargins(0, kRowVerticalMargin, 0, kRowVerticalMargin);
    content->setParent(row);
    rowLayout->addWidget(content);
    addDividerIfNeeded();
    layout_->addWidget(row);
}

QLabel* SettingsFormCard::makeLabel(const QString& text, double points, bool secondary, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(platform::ui::UiFont::font(points));
    label->setWordWrap(true);
    if (secondary)
        platform::ui::useSecondaryTextColor(*label);
    return label;
}

QWidget* SettingsFormCard::makeSwitchRow(const QString& title, QWidget* toggle) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeLabel(title, 13, false, row), 1);
    toggle->setParent(row);
    layout->addWidget(toggle);
    return row;
}

void SettingsFormCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.04f);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(path, fill);
}

} // namespace wrenfold
