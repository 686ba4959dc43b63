#include "settings/DiagnosticsReportTextView.h"

#include <QFontDatabase>
#include <QScrollBar>

namespace wrenfold {

DiagnosticsReportTextView::DiagnosticsReportTextView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(11);
    setFont(font);
    document()->setDocumentMargin(6);
    setFrameShape(QFrame::StyledPanel);
    setFixedHeight(kHeight);
}

void DiagnosticsReportTextView::setReport(const std::string& text) {
    const QString report = QString::fromStdString(text);
    if (toPlainText() == report)
        return;
    setPlainText(report);
    verticalScrollBar()->setValue(0);
}

} // namespace wrenfold
