#include "settings/SettingsContentView.h"

#include "settings/AboutTabView.h"
#include "settings/AdvancedTabView.h"
#include "settings/DiagnosticsTabView.h"
#include "settings/FeedbackTabView.h"
#include "settings/GeneralTabView.h"
#include "settings/SettingsText.h"
#include "settings/SettingsWindowContent.h"

#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace wrenfold {

SettingsContentView::SettingsContentView(SettingsWindowContent& content, QWidget* parent)
    : QWidget(parent), content_(content), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    connect(&content_.objects().tabState, &SettingsTabState::selectedChanged, this,
            &SettingsContentView::showSelectedTab);
    connect(&content_, &SettingsWindowContent::alertChanged, this, &SettingsContentView::showAlert);
    showSelectedTab();
}

void SettingsContentView::showSelectedTab() {
    shownTab_ = content_.objects().tabState.selected();
    if (tabView_) {
        layout_->removeWidget(tabView_);
        // A tab may be swapped from inside its own event handler.
        tabView_->hide();
        tabView_->deleteLater();
    }
    switch (shownTab_) {
    case SettingsTab::general:
        tabView_ = new GeneralTabView(content_, this);
        break;
    case SettingsTab::advanced:
        tabView_ = new AdvancedTabView(content_, this);
        break;
    case SettingsTab::feedback:
        tabView_ = new FeedbackTabView(content_, this);
        break;
    case SettingsTab::diagnostics:
        tabView_ = new DiagnosticsTabView(content_, this);
        break;
    case SettingsTab::about:
        tabView_ = new AboutTabView(content_, this);
        break;
    }
    layout_->addWidget(tabView_);
    // At once, so the window measures the new tab (a layout would show it only at the next turn).
    tabView_->show();
}

void SettingsContentView::showAlert() {
    if (alertBox_) {
        // Replaced or closed: the box on screen no longer speaks for the slot.
        alertBox_->disconnect(this);
        alertBox_->close();
        alertBox_->deleteLater();
    }
    const auto& alert = content_.presentedAlert();
    if (!alert)
        return;
    auto* box = new QMessageBox(QMessageBox::NoIcon, QString::fromStdString(alert->title),
                                QString::fromStdString(alert->message), QMessageBox::NoButton, this);
    box->setWindowModality(Qt::WindowModal);
    QPushButton* action = nullptr;
    if (alert->hasAction()) {
        action = box->addButton(QString::fromStdString(*alert->actionTitle), QMessageBox::AcceptRole);
        box->addButton(settingsText("Later"), QMessageBox::RejectRole);
    } else {
        action = nullptr;
        box->setDefaultButton(box->addButton(settingsText("OK"), QMessageBox::AcceptRole));
    }
    if (action)
        box->setDefaultButton(action);
    const auto id = alert->id;
    connect(box, &QMessageBox::finished, this, [this, box, action, id] {
        const auto& shown = content_.presentedAlert();
        if (shown && shown->id == id)
            content_.dismissAlert(action != nullptr && box->clickedButton() == action);
    });
    alertBox_ = box;
    box->open();
}

} // namespace wrenfold
