#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace wrenfold {

class SettingsSwitch;
class SettingsWindowContent;

// The About tab: the version line, "Check for Updates…" and the update framework's two automatic settings.
class AboutTabView final : public QWidget {
public:
    explicit AboutTabView(SettingsWindowContent& content, QWidget* parent = nullptr);

    QLabel& versionLabel() { return *version_; }
    QPushButton& checkButton() { return *check_; }
    SettingsSwitch& automaticChecksSwitch() { return *checks_; }
    SettingsSwitch& automaticDownloadsSwitch() { return *downloads_; }

private:
    void sync();

    SettingsWindowContent& content_;
    QLabel* version_;
    QPushButton* check_;
    SettingsSwitch* checks_;
    SettingsSwitch* downloads_;
};

} // namespace wrenfold
