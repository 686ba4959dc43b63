#pragma once

#include "settings/SettingsTab.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class QVBoxLayout;

namespace wrenfold {

class SettingsWindowContent;

// What the settings window hosts: the selected tab's view, swapped when the selection changes, and the
// content's one alert, shown window-modal with "OK", or with its action as the default button and "Later".
class SettingsContentView final : public QWidget {
public:
    explicit SettingsContentView(SettingsWindowContent& content, QWidget* parent = nullptr);

    SettingsTab shownTab() const { return shownTab_; }
    QWidget* tabView() const { return tabView_; }
    // The alert on screen, if any.
    QMessageBox* alertBox() const { return alertBox_; }

private:
    void showSelectedTab();
    void showAlert();

    SettingsWindowContent& content_;
    QVBoxLayout* layout_;
    SettingsTab shownTab_ = SettingsTab::general;
    QWidget* tabView_ = nullptr;
    QPointer<QMessageBox> alertBox_;
};

} // namespace wrenfold
