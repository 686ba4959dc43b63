#pragma once

#include <QWidget>

namespace wrenfold {

class SettingsSwitch;
class SettingsWindowContent;

// The Advanced tab: the switch that predicts full-screen transitions, with what it watches and why.
class AdvancedTabView final : public QWidget {
public:
    explicit AdvancedTabView(SettingsWindowContent& content, QWidget* parent = nullptr);

    SettingsSwitch& fullscreenIntentSwitch() { return *switch_; }

private:
    SettingsWindowContent& content_;
    SettingsSwitch* switch_;
};

} // namespace wrenfold
