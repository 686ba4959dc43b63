#pragma once

#include "settings/SettingsTabModels.h"

#include <QWidget>

class QProgressBar;

namespace wrenfold {

class DiagnosticsReportTextView;

// The report preview both tabs show: the report's text, 200 points high, with a small progress indicator
// over its centre while a collection runs.
class DiagnosticsReportPreview final : public QWidget {
public:
    explicit DiagnosticsReportPreview(QWidget* parent = nullptr);

    void setModel(const DiagnosticsReportModel& model);
    DiagnosticsReportTextView& textView() { return *text_; }
    bool showsProgress() const;

private:
    DiagnosticsReportTextView* text_;
    QProgressBar* progress_;
};

} // namespace wrenfold
