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
// actions), hung from a system tray icon and popped up from the taskbar on request. The icon waits for a tray
// host: one that comes after the program (as the session starts its programs in any order) docks it.
class StatusMenuView final : public QObject {
    Q_OBJECT

public:
    explicit StatusMenuView(StatusMenuController& controller);
    ~StatusMenuView() override;

    QMenu& menu() { return *menu_; }
    PreferenceSliderMenuItemView& edgeSlider() { return *edgeSlider_; }
    PreferenceSliderMenuItemView& nativeVuzeSlider() { return *nativeVuzeSlider_; }
    TaskbarSizeMenuItemView& sizeSlider() { return *sizeSlider_; }
    NativeVuzeApplyRowView& applyRow() { return *applyRowView_; }
    // Shows the menu at `global` without waiting for it to close.
    void popUp(QPoint global);
    // Closes the menu at once.
    void close();

protected:
    // The keys the rows show (Ctrl+, and Ctrl+Q) run their rows while the menu is open.
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    QSystemTrayIcon* tray_;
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
