#pragma once

#include "statusmenu/StatusMenuModel.h"

#include <QObject>
#include <QPoint>

#include <functional>

class QIcon;
class QMenu;
class QSystemTrayIcon;
class QWidgetAction;

namespace wrenfold {

class NativeVuzeApplyRowView;
class PreferenceSliderMenuItemView;
class StatusMenuController;
class TaskbarSizeMenuItemView;

// The status item's icon in a system tray, with the dot of a waiting update.
QIcon statusItemIcon(bool updateAvailable);

// The status menu on screen: a QMenu that mirrors the controller's model (the slider rows as widget
// actions), hung from a system tray icon where a tray host exists and popped up from the taskbar on request.
class StatusMenuView final : public QObject {
    Q_OBJECT

public:
    // `hasTray`: whether a tray host exists (QSystemTrayIcon::isSystemTrayAvailable() in the application).
    StatusMenuView(StatusMenuController& controller, bool hasTray);
    ~StatusMenuView() override;

    QMenu& menu() { return *menu_; }
    PreferenceSliderMenuItemView& edgeSlider() { return *edgeSlider_; }
    PreferenceSliderMenuItemView& nativeVuzeSlider() { return *nativeVuzeSlider_; }
    TaskbarSizeMenuItemView& sizeSlider() { return *sizeSlider_; }
    NativeVuzeApplyRowView& applyRow() { return *applyRowView_; }
    bool hasTrayIcon() const { return tray_ != nullptr; }
    // Shows the menu at `global` without waiting for it to close.
    void popUp(QPoint global);
    // Closes the menu at once.
    void close();

private:
    void sync();
    // A slider row is being dragged with the mouse.
    bool isDragging() const;
    // Puts `rows` in place of the menu's rows, without emptying it on the way.
    void replaceRows(const std::vector<StatusMenuRow>& rows);
    void addRows(QMenu& menu, const std::vector<StatusMenuRow>& rows);
    QWidgetAction* makeDelayRow(StatusMenuItem item, PreferenceSliderMenuItemView*& row);

    StatusMenuController& controller_;
    QMenu* menu_;
    QSystemTrayIcon* tray_ = nullptr;
    QWidgetAction* edgeRow_;
    QWidgetAction* sizeRow_;
    QWidgetAction* nativeVuzeRow_;
    QWidgetAction* applyRow_;
    PreferenceSliderMenuItemView* edgeSlider_ = nullptr;
    TaskbarSizeMenuItemView* sizeSlider_ = nullptr;
    PreferenceSliderMenuItemView* nativeVuzeSlider_ = nullptr;
    NativeVuzeApplyRowView* applyRowView_ = nullptr;
    bool syncAfterDrag_ = false;
};

} // namespace wrenfold
