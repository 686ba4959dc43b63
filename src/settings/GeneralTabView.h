#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace wrenfold {

class AppearanceModeCards;
class HotKeyRecorderView;
class SettingsSwitch;
class SettingsWindowContent;

// The General tab: language, appearance, the active-window bar, the show/hide shortcut, scroll reversal with
// its help, and "Show Setup Guide Again".
class GeneralTabView final : public QWidget {
public:
    explicit GeneralTabView(SettingsWindowContent& content, QWidget* parent = nullptr);

    QComboBox& languageMenu() { return *language_; }
    AppearanceModeCards& appearanceCards() { return *appearance_; }
    SettingsSwitch& frontWindowBarSwitch() { return *frontWindowBar_; }
    QPushButton& resetShortcutButton() { return *resetShortcut_; }
    HotKeyRecorderView& recorder() { return *recorder_; }
    SettingsSwitch& scrollReverserSwitch() { return *scrollReverser_; }
    QToolButton& scrollReverserHelpButton() { return *help_; }
    // Says that no connected mouse can be reversed, while that is so and the switch is on.
    QLabel& noScrollDeviceNote() { return *noScrollDevice_; }
    QPushButton& setupGuideButton() { return *setupGuide_; }
    // The help popover while it is open.
    QFrame* helpPopover() const { return popover_; }

private:
    void sync();
    void syncPopover(bool shows);

    SettingsWindowContent& content_;
    QComboBox* language_;
    AppearanceModeCards* appearance_;
    SettingsSwitch* frontWindowBar_;
    QPushButton* resetShortcut_;
    HotKeyRecorderView* recorder_;
    SettingsSwitch* scrollReverser_;
    QToolButton* help_;
    QLabel* noScrollDevice_;
    QPushButton* setupGuide_;
    QFrame* popover_ = nullptr;
};

} // namespace wrenfold
