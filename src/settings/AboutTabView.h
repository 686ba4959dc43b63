#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace wrenfold {

class SettingsSwitch;
class SettingsWindowContent;

// The About tab: the version line, "Check for Updates…" and the update framework's two automatic settings,
// or, where the system's packages bring updates, a line saying so.
class AboutTabView final : public QWidget {
public:
    explicit AboutTabView(SettingsWindowContent& content, QWidget* parent = nullptr);

    QLabel& versionLabel() { return *version_; }
    QPushButton& checkButton() { return *check_; }
    // None where the system's packages bring updates.
    SettingsSwitch* automaticChecksSwitch() const { return checks_; }
    SettingsSwitch* automaticDownloadsSwitch() const { return downloads_; }
    // Only where the system's packages bring updates.
    QLabel* updateSourceLabel() const { return updateSource_; }

private:
    void sync();

    SettingsWindowContent& content_;
    QLabel* version_;
    QPushButton* check_;
    SettingsSwitch* checks_ = nullptr;
    SettingsSwitch* downloads_ = nullptr;
    QLabel* updateSource_ = nullptr;
};

} // namespace wrenfold
