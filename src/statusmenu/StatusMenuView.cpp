#include "statusmenu/StatusMenuView.h"

#include "statusmenu/StatusMenuController.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace wrenfold {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The status icon: three stacked bars, drawn here so it needs no image file. A waiting update adds a dot in
// the top-right corner (0.24 of the width, at least 3.5), set off from the bars by a cleared ring of 1.2.
QIcon statusIcon(bool updateAvailable) {
    constexpr double kSize = 22;
    QPixmap pixmap(static_cast<int>(kSize), static_cast<int>(kSize));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i)
        painter.drawRoundedRect(QRectF(3, 4 + i * 5.5, 16, 3.5), 1.5, 1.5);
    if (updateAvailable) {
        const double diameter = std::max(kSize * 0.24, 3.5);
        const QRectF dot(kSize - diameter, 0, diameter, diameter);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.drawEllipse(dot.adjusted(-1.2, -1.2, 1.2, 1.2));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawEllipse(dot);
    }
    painter.end();
    QIcon icon(pixmap);
    icon.setIsMask(true);
    return icon;
}

QIcon redDot() {
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 59, 48));
    painter.drawEllipse(QRectF(1, 1, 6, 6));
    return QIcon(pixmap);
}

QLabel* smallLabel(const QString& value, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    QFont font = label->font();
    font.setPointSizeF(9);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

StatusMenuView::StatusMenuView(StatusMenuController& controller, bool hasTray)
    : controller_(controller), menu_(new QMenu()) {
    edgeRow_ = makeDelayRow(StatusMenuItem::edgeSlider, edgeSlider_, edgeLabel_);
    nativeVuzeRow_ = makeDelayRow(StatusMenuItem::nativeVuzeSlider, nativeVuzeSlider_, nativeVuzeLabel_);

    auto* sizeWidget = new QWidget();
    sizeWidget->setMinimumSize(300, 32);
    auto* sizeLayout = new QHBoxLayout(sizeWidget);
    sizeLayout->setContentsMargins(28, 0, 14, 0);
    sizeSlider_ = new QSlider(Qt::Horizontal, sizeWidget);
    sizeSlider_->setRange(32, 120);
    sizeLayout->addWidget(smallLabel(QStringLiteral("Small"), sizeWidget));
    sizeLayout->addWidget(sizeSlider_, 1);
    sizeLayout->addWidget(smallLabel(QStringLiteral("Large"), sizeWidget));
    connect(sizeSlider_, &QSlider::valueChanged, this,
            [this](int value) { controller_.sizeSliderChanged(value); });
    connect(sizeSlider_, &QSlider::sliderPressed, this, [this] { controller_.sizeSliderTracking(true); });
    connect(sizeSlider_, &QSlider::sliderReleased, this, [this] { controller_.sizeSliderTracking(false); });
    sizeRow_ = new QWidgetAction(this);
    sizeRow_->setDefaultWidget(sizeWidget);

    auto* applyWidget = new QWidget();
    applyWidget->setMinimumSize(300, 42);
    auto* applyLayout = new QHBoxLayout(applyWidget);
    applyLayout->setContentsMargins(28, 0, 14, 0);
    applyLayout->addWidget(new QLabel(QStringLiteral("The Vuze will restart"), applyWidget), 1);
    applyButton_ = new QPushButton(QStringLiteral("Apply"), applyWidget);
    applyLayout->addWidget(applyButton_);
    connect(applyButton_, &QPushButton::clicked, this, [this] { controller_.applyNativeVuze(); });
    applyRow_ = new QWidgetAction(this);
    applyRow_->setDefaultWidget(applyWidget);

    connect(menu_, &QMenu::aboutToShow, this, [this] { controller_.menuWillOpen(); });
    connect(menu_, &QMenu::aboutToHide, this, [this] { controller_.menuDidClose(); });
    connect(&controller_, &StatusMenuController::modelChanged, this, [this] { sync(); });

    if (hasTray) {
        tray_ = new QSystemTrayIcon(statusIcon(false), this);
        tray_->setToolTip(QStringLiteral("Corvelle"));
        tray_->setContextMenu(menu_);
        tray_->show();
    }
    sync();
}

StatusMenuView::~StatusMenuView() {
    // The tray icon refers to the menu: it goes first.
    delete tray_;
    delete menu_;
}

QWidgetAction* StatusMenuView::makeDelayRow(StatusMenuItem item, QSlider*& slider, QLabel*& label) {
    auto* widget = new QWidget();
    widget->setMinimumSize(300, 58);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(28, 4, 14, 4);
    label = new QLabel(widget);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(11);
    label->setFont(font);
    auto* row = new QHBoxLayout();
    slider = new QSlider(Qt::Horizontal, widget);
    slider->setRange(0, 31);
    row->addWidget(smallLabel(QStringLiteral("Always"), widget));
    row->addWidget(slider, 1);
    row->addWidget(smallLabel(QStringLiteral("Never"), widget));
    column->addWidget(label);
    column->addLayout(row);
    const bool isEdge = item == StatusMenuItem::edgeSlider;
    connect(slider, &QSlider::valueChanged, this, [this, isEdge](int step) {
        isEdge ? controller_.edgeSliderChanged(step) : controller_.nativeVuzeSliderChanged(step);
    });
    if (!isEdge) {
        connect(slider, &QSlider::sliderPressed, this,
                [this] { controller_.nativeVuzeSliderTracking(true); });
        connect(slider, &QSlider::sliderReleased, this,
                [this] { controller_.nativeVuzeSliderTracking(false); });
    }
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(widget);
    return action;
}

void StatusMenuView::sync() {
    const auto model = controller_.model();
    menu_->clear();
    addRows(*menu_, model.rows);
    if (tray_ && tray_->property("badged").toBool() != model.updateAvailable) {
        tray_->setProperty("badged", model.updateAvailable);
        tray_->setIcon(statusIcon(model.updateAvailable));
        tray_->setToolTip(model.updateAvailable ? QStringLiteral("Corvelle — update available")
                                                : QStringLiteral("Corvelle"));
    }
}

void StatusMenuView::addRows(QMenu& menu, const std::vector<StatusMenuRow>& rows) {
    for (const auto& row : rows) {
        if (!row.isVisible)
            continue;
        const auto setSlider = [&](QSlider* slider, QLabel* label) {
            const QSignalBlocker blocker(slider);
            slider->setValue(row.value);
            slider->setAccessibleName(text(row.accessibilityLabel));
            if (label) {
                label->setText(text(row.valueText));
                label->setVisible(row.value != 0 && row.value != 31);
            }
        };
        switch (row.kind) {
        case StatusMenuRow::Kind::separator:
            menu.addSeparator();
            break;
        case StatusMenuRow::Kind::header:
            menu.addSection(text(row.title));
            break;
        case StatusMenuRow::Kind::delaySlider: {
            const bool isEdge = row.item == StatusMenuItem::edgeSlider;
            setSlider(isEdge ? edgeSlider_ : nativeVuzeSlider_, isEdge ? edgeLabel_ : nativeVuzeLabel_);
            menu.addAction(isEdge ? edgeRow_ : nativeVuzeRow_);
            break;
        }
        case StatusMenuRow::Kind::sizeSlider:
            setSlider(sizeSlider_, nullptr);
            menu.addAction(sizeRow_);
            break;
        case StatusMenuRow::Kind::applyRow:
            applyButton_->setAccessibleName(text(row.accessibilityLabel));
            menu.addAction(applyRow_);
            break;
        case StatusMenuRow::Kind::submenu: {
            QMenu* submenu = menu.addMenu(text(row.title));
            addRows(*submenu, row.children);
            break;
        }
        case StatusMenuRow::Kind::action: {
            QAction* action = menu.addAction(text(row.title));
            action->setEnabled(row.isEnabled);
            if (row.symbol == "●")
                action->setIcon(redDot());
            if (!row.accessibilityLabel.empty())
                action->setToolTip(text(row.accessibilityLabel));
            action->setCheckable(row.isChecked);
            action->setChecked(row.isChecked);
            if (!row.keyEquivalent.empty())
                action->setShortcut(
                    QKeySequence(QStringLiteral("Ctrl+") + text(row.keyEquivalent).toUpper()));
            const auto item = row.item;
            const auto represented = row.representedObject;
            connect(action, &QAction::triggered, this,
                    [this, item, represented] { controller_.activate(item, represented); });
            break;
        }
        }
    }
}

void StatusMenuView::popUp(QPoint global) {
    menu_->popup(global);
}

void StatusMenuView::close() {
    menu_->hide();
}

} // namespace wrenfold
