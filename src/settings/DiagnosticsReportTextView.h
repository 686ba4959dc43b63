#pragma once

#include <QPlainTextEdit>

#include <string>

namespace wrenfold {

// The report preview: read-only but selectable, monospaced at 11 points, 6 points inside its border. A new
// text scrolls back to the top; the same text again keeps the reader's place and selection.
class DiagnosticsReportTextView final : public QPlainTextEdit {
public:
    static constexpr int kHeight = 200;

    explicit DiagnosticsReportTextView(QWidget* parent = nullptr);

    void setReport(const std::string& text);
};

} // namespace wrenfold
