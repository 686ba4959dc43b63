#include "statusmenu/StatusMenuView.h"

#include "statusmenu/MenuActionButton.h"
#include "statusmenu/MenuTrackingSlider.h"
#include "statusmenu/NativeVuzeApplyRowView.h"
#include "statusmenu/PreferenceSliderMenuItemView.h"
#include "statusmenu/StatusMenuController.h"
#include "statusmenu/TaskbarSizeMenuItemView.h"
#include "stores/AppSettingsStore.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidgetAction>

#include <algorithm>
#include <utility>

namespace wrenfold {

// The status icon: three stacked bars, drawn here so it needs no image file. A tray here shows the image as
// it is, on a light or a dark panel, so the bars are white inside a dark outline. A waiting update adds a dot
// in the top-right corner (0.24 of the width, at least 3.5), set off from the bars by a cleared ring of 1.2.
QIcon statusItemIcon(bool updateAvailable) {
    constexpr double kSize = 22;
    QPixmap pixmap(static_cast<int>(kSize), static_cast<int>(kSize));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, 220), 1.5));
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
    return QIcon(pixmap);
}

namespace {

// The menu's English texts are the keys of their translations; values and names pass through unchanged.
QString text(const std::string& value) {
    return QCoreApplication::translate("StatusMenu", value.c_str());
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

} // namespace

StatusMenuView::StatusMenuView(StatusMenuController& controller)
    : controller_(controller), menu_(new QMenu()), tray_(new QSystemTrayIcon(statusItemIcon(false), this)) {
    // Named as the taskbar's other windows are, for the window manager and assistive tools.
    menu_->setWindowTitle(QStringLiteral("Wrenfold status menu"));
    edgeRow_ = makeDelayRow(StatusMenuItem::edgeSlider, edgeSlider_);
    nativeVuzeRow_ = makeDelayRow(StatusMenuItem::nativeVuzeSlider, nativeVuzeSlider_);

    sizeSlider_ = new TaskbarSizeMenuItemView(QStringLiteral("Taskbar Size"));
    sizeSlider_->onHeightChange = [this](int height) { controller_.sizeSliderChanged(height); };
    sizeSlider_->onEditingChanged = [this](bool editing) {
        controller_.sizeSliderTracking(editing);
        if (!editing && std::exchange(syncAfterDrag_, false))
            sync();
    };
    sizeRow_ = new QWidgetAction(this);
    sizeRow_->setDefaultWidget(sizeSlider_);

    applyRowView_ = new NativeVuzeApplyRowView();
    applyRowView_->onApply = [this] { controller_.applyNativeVuze(); };
    applyRow_ = new QWidgetAction(this);
    applyRow_->setDefaultWidget(applyRowView_);

    // The toolkit matches a row's key only in the windows its action belongs to, and a menu popped up from
    // the tray or the taskbar belongs to none: the open menu takes its rows' keys itself.
    menu_->installEventFilter(this);
    connect(menu_, &QMenu::aboutToShow, this, [this] { controller_.menuWillOpen(); });
    connect(menu_, &QMenu::aboutToHide, this, [this] { controller_.menuDidClose(); });
    connect(&controller_, &StatusMenuController::modelChanged, this, [this] { sync(); });

    tray_->setToolTip(QStringLiteral("Corvelle"));
    tray_->setContextMenu(menu_);
    // A left click opens the menu too; a tray that shows the context menu itself has it open already.
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        const bool click = reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context;
        if (click && !menu_->isVisible())
            popUp(QCursor::pos());
    });
    // Shown whether or not a tray host runs now: the toolkit docks it in the one that appears.
    tray_->show();
    sync();
}

StatusMenuView::~StatusMenuView() {
    // The tray icon refers to the menu: it goes first.
    delete tray_;
    delete menu_;
}

QWidgetAction* StatusMenuView::makeDelayRow(StatusMenuItem item, PreferenceSliderMenuItemView*& row) {
    const bool isEdge = item == StatusMenuItem::edgeSlider;
    // Titled and announced as the menu's data names the row.
    const auto model = controller_.model();
    const StatusMenuRow* data = model.row(item);
    row = new PreferenceSliderMenuItemView(data ? QString::fromStdString(data->title) : QString());
    auto* view = row;
    row->onStepChange = [this, isEdge, view](int step) {
        // The taskbar's own delay takes the step a drag is released at: every step passed would hide or show
        // the strip under the menu.
        if (isEdge && view->slider().isMouseTracking())
            return;
        isEdge ? controller_.edgeSliderChanged(step) : controller_.nativeVuzeSliderChanged(step);
    };
    row->onTrackingChanged = [this, isEdge, view](bool tracking) {
        if (isEdge) {
            if (!tracking)
                controller_.edgeSliderChanged(view->slider().value());
        } else {
            controller_.nativeVuzeSliderTracking(tracking);
        }
        if (!tracking && std::exchange(syncAfterDrag_, false))
            sync();
    };
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(row);
    return action;
}

bool StatusMenuView::isDragging() const {
    return edgeSlider_->slider().isMouseTracking() || nativeVuzeSlider_->slider().isMouseTracking() ||
           sizeSlider_->slider().isMouseTracking();
}

void StatusMenuView::sync() {
    // Rebuilding the menu takes its rows out and back, which ends a drag on one of them: the rows follow
    // once it is released.
    if (isDragging()) {
        syncAfterDrag_ = true;
        return;
    }
    const auto model = controller_.model();
    replaceRows(model.rows);
    if (tray_->property("badged").toBool() != model.updateAvailable) {
        tray_->setProperty("badged", model.updateAvailable);
        tray_->setIcon(statusItemIcon(model.updateAvailable));
        tray_->setToolTip(model.updateAvailable ? QStringLiteral("Corvelle — update available")
                                                : QStringLiteral("Corvelle"));
    }
}

void StatusMenuView::replaceRows(const std::vector<StatusMenuRow>& rows) {
    // An open menu emptied even for a moment has its window taken down by the toolkit, which ends the menu's
    // hold on the pointer and keyboard: the program then loses the focus and closes the menu, and a click
    // outside or Escape would not reach it. A stand-in row holds the window up while the rows change.
    QAction standIn(QStringLiteral(" "));
    menu_->addAction(&standIn);
    for (QAction* action : menu_->actions()) {
        if (action == &standIn)
            continue;
        menu_->removeAction(action);
        // A submenu may be sending the signal that brought this rebuild.
        if (QMenu* submenu = action->menu(); submenu && submenu->parent() == menu_)
            submenu->deleteLater();
        else if (action->parent() == menu_)
            delete action;
    }
    addRows(*menu_, rows);
    menu_->removeAction(&standIn);
}

void StatusMenuView::addRows(QMenu& menu, const std::vector<StatusMenuRow>& rows) {
    for (const auto& row : rows) {
        if (!row.isVisible)
            continue;
        switch (row.kind) {
        case StatusMenuRow::Kind::separator:
            menu.addSeparator();
            break;
        case StatusMenuRow::Kind::header:
            menu.addSection(row.isTranslated ? QString::fromStdString(row.title) : text(row.title));
            break;
        case StatusMenuRow::Kind::delaySlider: {
            const bool isEdge = row.item == StatusMenuItem::edgeSlider;
            (isEdge ? edgeSlider_ : nativeVuzeSlider_)->setDelay(AppSettingsStore::autoHideDelay(row.value));
            menu.addAction(isEdge ? edgeRow_ : nativeVuzeRow_);
            break;
        }
        case StatusMenuRow::Kind::sizeSlider:
            sizeSlider_->setHeight(row.value);
            sizeSlider_->slider().setAccessibleName(text(row.accessibilityLabel));
            menu.addAction(sizeRow_);
            break;
        case StatusMenuRow::Kind::applyRow:
            applyRowView_->setAccessibleName(text(row.accessibilityLabel));
            applyRowView_->applyButton().setAccessibleName(text(row.title));
            // Shown again: no hover or press left over from last time.
            applyRowView_->applyButton().resetInteraction();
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
                action->setShortcut(QKeySequence(QStringLiteral("Ctrl+") +
                                                 QString::fromStdString(row.keyEquivalent).toUpper()));
            const auto item = row.item;
            const auto represented = row.representedObject;
            connect(action, &QAction::triggered, this,
                    [this, item, represented] { controller_.activate(item, represented); });
            break;
        }
        }
    }
}

bool StatusMenuView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != menu_ || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (QAction* action : menu_->actions()) {
        if (action->shortcut().isEmpty() || !action->isEnabled() || !action->isVisible() ||
            action->shortcut().matches(pressed) != QKeySequence::ExactMatch)
            continue;
        // As a click on the row: the menu closes, then the row runs.
        menu_->hide();
        action->trigger();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void StatusMenuView::popUp(QPoint global) {
    menu_->popup(global);
}

void StatusMenuView::close() {
    menu_->hide();
}

} // namespace wrenfold
