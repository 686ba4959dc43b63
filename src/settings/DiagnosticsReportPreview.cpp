#include "settings/DiagnosticsReportPreview.h"

#include "settings/DiagnosticsReportTextView.h"

#include <QGridLayout>
#include <QProgressBar>

namespace wrenfold {

DiagnosticsReportPreview::DiagnosticsReportPreview(QWidget* parent)
    : QWidget(parent), text_(new DiagnosticsReportTextView(this)), progress_(new QProgressBar(this)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Indeterminate.
    progress_->setRange(0, 0);
    progress_->setFixedWidth(60);
    progress_->setTextVisible(false);
    grid->addWidget(text_, 0, 0);
    grid->addWidget(progress_, 0, 0, Qt::AlignCenter);
}

void DiagnosticsReportPreview::setModel(const DiagnosticsReportModel& model) {
    text_->setReport(model.text);
    progress_->setVisible(model.isCollecting);
}

bool DiagnosticsReportPreview::showsProgress() const {
    return progress_->isVisibleTo(this);
}

} // namespace wrenfold
