#include "settings/AboutTabView.h"

#include "settings/SettingsFormCard.h"
#include "settings/SettingsSwitch.h"
#include "settings/SettingsText.h"
#include "settings/SettingsWindowContent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace wrenfold {

AboutTabView::AboutTabView(SettingsWindowContent& content, QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    auto* card = new SettingsFormCard(this);
    auto* top = new QWidget;
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(12);
    version_ = SettingsFormCard::makeLabel({}, 13, true, top);
    version_->setWordWrap(false);
    topLayout->addWidget(version_);
    topLayout->addStretch(1);
    check_ = new QPushButton(settingsText("Check for Updates…"), top);
    connect(check_, &QPushButton::clicked, this, [this] { content_.requestUpdateCheck(); });
    topLayout->addWidget(check_);
    card->addWidgetRow(top);
    // The system's packages bring updates here: switches that could never turn on would say otherwise.
    if (content_.aboutTab().updatesComeWithTheSystem) {
        updateSource_ = SettingsFormCard::makeLabel(
            settingsText("Corvelle is updated with the rest of your system, by its package manager."), 12,
            true);
        card->addWidgetRow(updateSource_);
    } else {
        checks_ = new SettingsSwitch;
        connect(checks_, &SettingsSwitch::toggled, this,
                [this](bool on) { content_.setAutomaticallyChecks(on); });
        card->addRow(settingsText("Check for updates automatically"), checks_);
        downloads_ = new SettingsSwitch;
        connect(downloads_, &SettingsSwitch::toggled, this,
                [this](bool on) { content_.setAutomaticallyDownloads(on); });
        card->addRow(settingsText("Download and install updates automatically"), downloads_);
    }
    layout->addWidget(card);
    layout->addStretch(1);
    connect(&content_, &SettingsWindowContent::changed, this, &AboutTabView::sync);
    sync();
}

void AboutTabView::sync() {
    const auto model = content_.aboutTab();
    version_->setVisible(model.versionLine.has_value());
    version_->setText(QString::fromStdString(model.versionLine.value_or(std::string())));
    check_->setEnabled(model.canCheckForUpdates);
    if (!checks_)
        return;
    for (auto [toggle, value] : {std::pair{checks_, model.automaticallyChecks},
                                 std::pair{downloads_, model.automaticallyDownloads}}) {
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(value);
    }
    downloads_->setEnabled(model.canChangeAutomaticDownloads);
}

} // namespace wrenfold
