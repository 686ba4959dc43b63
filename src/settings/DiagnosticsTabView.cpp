#include "settings/DiagnosticsTabView.h"

#include "settings/DiagnosticsReportPreview.h"
#include "settings/SettingsFormCard.h"
#include "settings/SettingsSwitch.h"
#include "settings/SettingsText.h"
#include "settings/SettingsWindowContent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace wrenfold {

DiagnosticsTabView::DiagnosticsTabView(SettingsWindowContent& content, QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(20);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(SettingsFormCard::makeLabel(settingsText("Diagnostic Report"), 13, false, this));
    header->addWidget(SettingsFormCard::makeLabel(
        settingsText(
            "The windows, permissions and settings Corvelle currently sees. Your home directory is shown "
            "as ~."),
        10, true, this));
    layout->addLayout(header);

    includeTitles_ = new SettingsSwitch;
    connect(includeTitles_, &SettingsSwitch::toggled, this,
            [this](bool on) { content_.setIncludesWindowTitles(on); });
    layout->addWidget(SettingsFormCard::makeSwitchRow(settingsText("Include Window Titles"), includeTitles_));

    auto* reportArea = new QVBoxLayout;
    reportArea->setSpacing(8);
    report_ = new DiagnosticsReportPreview(this);
    reportArea->addWidget(report_);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    status_ = SettingsFormCard::makeLabel({}, 10, true, this);
    status_->setWordWrap(false);
    actions->addWidget(status_);
    collectAgain_ = new QPushButton(settingsText("Collect Again"), this);
    connect(collectAgain_, &QPushButton::clicked, this, [this] { content_.startDiagnosticsCollection(); });
    actions->addWidget(collectAgain_);
    actions->addStretch(1);
    copy_ = new QPushButton(this);
    connect(copy_, &QPushButton::clicked, this, [this] { content_.copyDiagnosticReport(); });
    actions->addWidget(copy_);
    reportArea->addLayout(actions);
    layout->addLayout(reportArea);

    auto* log = new QVBoxLayout;
    log->setSpacing(8);
    auto* logHeader = new QHBoxLayout;
    disclosure_ = new QToolButton(this);
    disclosure_->setText(settingsText("Event Log"));
    disclosure_->setCheckable(true);
    disclosure_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    disclosure_->setAutoRaise(true);
    connect(disclosure_, &QToolButton::toggled, this, [this](bool on) { content_.setIssuesExpanded(on); });
    logHeader->addWidget(disclosure_);
    logHeader->addStretch(1);
    count_ = SettingsFormCard::makeLabel({}, 13, true, this);
    count_->setWordWrap(false);
    logHeader->addWidget(count_);
    log->addLayout(logHeader);
    rows_ = new QWidget(this);
    rowsLayout_ = new QVBoxLayout(rows_);
    rowsLayout_->setContentsMargins(0, 4, 0, 0);
    rowsLayout_->setSpacing(8);
    log->addWidget(rows_);
    emptyLog_ = new QWidget(this);
    auto* empty = new QVBoxLayout(emptyLog_);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->setSpacing(8);
    empty->addWidget(SettingsFormCard::makeLabel(settingsText("Event Log"), 13, false, emptyLog_));
    empty->addWidget(SettingsFormCard::makeLabel(
        settingsText("Corvelle hasn't noticed anything unusual in the last two weeks."), 13, true,
        emptyLog_));
    empty->addWidget(SettingsFormCard::makeLabel(
        settingsText("Only problems Corvelle can notice by itself are listed here."), 13, true, emptyLog_));
    log->addWidget(emptyLog_);
    log->addWidget(SettingsFormCard::makeLabel(
        settingsText(
            "Problems Corvelle doesn't notice itself, such as an extra cell, won't appear here. If you see "
            "one, click Copy Report while it's still on screen."),
        10, true, this));
    layout->addLayout(log);
    layout->addStretch(1);

    connect(&content_, &SettingsWindowContent::changed, this, &DiagnosticsTabView::sync);
    sync();
    content_.collectDiagnosticsIfMissing();
}

void DiagnosticsTabView::sync() {
    const auto model = content_.diagnosticsTab();
    {
        const QSignalBlocker blocker(includeTitles_);
        includeTitles_->setChecked(model.report.includesTitles);
    }
    report_->setModel(model.report);
    status_->setText(QString::fromStdString(model.statusText));
    collectAgain_->setEnabled(model.report.canCollectAgain);
    copy_->setText(model.showsCopied ? QStringLiteral("✓ ") + settingsText("Copied")
                                     : settingsText("Copy Report"));
    copy_->setEnabled(model.canCopy);

    const bool hasRows = model.countText.has_value();
    disclosure_->setVisible(hasRows);
    count_->setVisible(hasRows);
    emptyLog_->setVisible(!hasRows);
    {
        const QSignalBlocker blocker(disclosure_);
        disclosure_->setChecked(model.issuesExpanded);
    }
    disclosure_->setArrowType(model.issuesExpanded ? Qt::DownArrow : Qt::RightArrow);
    count_->setText(QString::fromStdString(model.countText.value_or(std::string())));
    rows_->setVisible(hasRows && model.issuesExpanded);
    while (auto* item = rowsLayout_->takeAt(0)) {
        if (auto* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (!rows_->isVisibleTo(this))
        return;
    for (const auto& row : model.rows) {
        auto* line = new QWidget(rows_);
        auto* lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        lineLayout->setSpacing(8);
        lineLayout->addWidget(SettingsFormCard::makeLabel(QString::fromStdString(row.line), 12, false, line),
                              1);
        auto* status = SettingsFormCard::makeLabel(QString::fromStdString(row.status), 10, true, line);
        status->setWordWrap(false);
        lineLayout->addWidget(status, 0, Qt::AlignTop);
        rowsLayout_->addWidget(line);
        line->show();
    }
    if (model.moreLine) {
        auto* more = SettingsFormCard::makeLabel(QString::fromStdString(*model.moreLine), 10, true, rows_);
        rowsLayout_->addWidget(more);
        more->show();
    }
}

} // namespace wrenfold
