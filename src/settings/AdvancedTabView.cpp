#include "settings/AdvancedTabView.h"

#include "settings/SettingsFormCard.h"
#include "settings/SettingsSwitch.h"
#include "settings/SettingsText.h"
#include "settings/SettingsWindowContent.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace wrenfold {

AdvancedTabView::AdvancedTabView(SettingsWindowContent& content, QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(6);
    auto* card = new SettingsFormCard(this);
    switch_ = new SettingsSwitch;
    connect(switch_, &SettingsSwitch::toggled, this,
            [this](bool on) { content_.setFullscreenIntentEnabled(on); });
    card->addRow(settingsText("Predict full-screen transitions to prevent taskbar flicker"), switch_);
    layout->addWidget(card);
    auto* footer = SettingsFormCard::makeLabel(
        settingsText(
            "To keep the taskbar from flashing when a window goes full screen, Corvelle hides it as soon as "
            "you ask for full screen. It therefore watches the key presses of the whole session and "
            "recognizes only the full-screen keys (F11 and Super+Ctrl+F) and the keys that switch desktops "
            "(Super+Left/Right arrow). What you type is never recorded, logged, or sent anywhere. Turning "
            "this off stops the watching completely."),
        10, true, this);
    footer->setContentsMargins(14, 0, 14, 0);
    layout->addWidget(footer);
    layout->addStretch(1);
    const auto sync = [this] {
        const QSignalBlocker blocker(switch_);
        switch_->setChecked(content_.advancedTab().fullscreenIntentEnabled);
    };
    connect(&content_, &SettingsWindowContent::changed, this, sync);
    sync();
}

} // namespace wrenfold
