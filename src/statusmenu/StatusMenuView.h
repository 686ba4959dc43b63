#pragma once

#include "statusmenu/StatusMenuModel.h"

#include <QObject>
#include <QPoint>

#include <functional>

class QMenu;
class QSlider;
class QLabel;
class QPushButton;
class QSystemTrayIcon;
class QWidgetAction;

namespace wrenfold {

class StatusMenuController;

// The status menu on screen: a QMenu that mirrors the controller's model (the slider rows as widget
// actions), hung from a system tray icon where a tray host exists and popped up from the taskbar on request.
class StatusMenuView final : public QObject {
    Q_OBJECT

public:
    // `hasTray`: whether a tray host exists (QSystemTrayIcon::isSystemTrayAvailable() in the application).
    StatusMenuView(StatusMenuController& controller, bool hasTray);
    ~StatusMenuView() override;

    QMenu& menu() { return *menu_; }
    bool hasTrayIcon() const { return tray_ != nullptr; }
    // Shows the menu at `global` without waiting for it to close.
    void popUp(QPoint global);
    // Closes the menu at once.
    void close();

private:
    void sync();
    void addRows(QMenu& menu, const std::vector<StatusMenuRow>& rows);
    QWidgetAction* makeDelayRow(StatusMenuItem item, QSlider*& slider, QLabel*& label);

    StatusMenuController& controller_;
    QMenu* menu_;
    QSystemTrayIcon* tray_ = nullptr;
    QWidgetAction* edgeRow_;
    QWidgetAction* sizeRow_;
    QWidgetAction* nativeVuzeRow_;
    QWidgetAction* applyRow_;
    QSlider* edgeSlider_ = nullptr;
    QLabel* edgeLabel_ = nullptr;
    QSlider* sizeSlider_ = nullptr;
    QSlider* nativeVuzeSlider_ = nullptr;
    QLabel* nativeVuzeLabel_ = nullptr;
    QPushButton* applyButton_ = nullptr;
};

} // namespace wrenfold
