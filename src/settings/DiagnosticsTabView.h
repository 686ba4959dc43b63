#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace wrenfold {

class DiagnosticsReportPreview;
class SettingsSwitch;
class SettingsWindowContent;

// The Diagnostics tab: the report with its titles switch, status, "Collect Again" and "Copy Report", and the
// event log of the last two weeks.
class DiagnosticsTabView final : public QWidget {
public:
    explicit DiagnosticsTabView(SettingsWindowContent& content, QWidget* parent = nullptr);

    DiagnosticsReportPreview& report() { return *report_; }
    QPushButton& copyButton() { return *copy_; }
    QPushButton& collectAgainButton() { return *collectAgain_; }
    QLabel& statusLabel() { return *status_; }
    QToolButton& eventLogDisclosure() { return *disclosure_; }

private:
    void sync();

    SettingsWindowContent& content_;
    SettingsSwitch* includeTitles_;
    DiagnosticsReportPreview* report_;
    QLabel* status_;
    QPushButton* collectAgain_;
    QPushButton* copy_;
    QToolButton* disclosure_;
    QLabel* count_;
    QWidget* rows_;
    QVBoxLayout* rowsLayout_;
    QWidget* emptyLog_;
};

} // namespace wrenfold
