#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wrenfold {

class DiagnosticsReportPreview;
class SettingsSwitch;
class SettingsWindowContent;

// The Feedback tab: the type, the message, up to three attachments, optionally the diagnostics report, the
// contact and Send. Its draft outlives the window; while a send runs everything but the type and the
// message is disabled.
class FeedbackTabView final : public QWidget {
public:
    explicit FeedbackTabView(SettingsWindowContent& content, QWidget* parent = nullptr);

    QPlainTextEdit& messageEditor() { return *message_; }
    QLabel& placeholder() { return *placeholder_; }
    QPushButton& addAttachmentButton() { return *addAttachment_; }
    QCheckBox& attachDiagnosticsBox() { return *attachDiagnostics_; }
    QLineEdit& contactField() { return *contact_; }
    QPushButton& sendButton() { return *send_; }
    QWidget& diagnosticsPanel() { return *diagnosticsPanel_; }

private:
    void sync();
    void syncChips();

    SettingsWindowContent& content_;
    QButtonGroup* categories_;
    QPlainTextEdit* message_;
    QLabel* placeholder_;
    QPushButton* addAttachment_;
    QHBoxLayout* chips_;
    std::vector<std::string> chipIDs_;
    bool chipsEnabled_ = true;
    QCheckBox* attachDiagnostics_;
    QWidget* diagnosticsPanel_;
    SettingsSwitch* includeTitles_;
    DiagnosticsReportPreview* report_;
    QLabel* diagnosticsStatus_;
    QPushButton* collectAgain_;
    QLineEdit* contact_;
    QPushButton* send_;
};

} // namespace wrenfold
