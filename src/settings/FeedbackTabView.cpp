#include "settings/FeedbackTabView.h"

#include "platform/ui/SymbolFont.h"
#include "platform/ui/UiFont.h"
#include "settings/DiagnosticsReportPreview.h"
#include "settings/FeedbackDraftState.h"
#include "settings/SettingsFormCard.h"
#include "settings/SettingsSwitch.h"
#include "settings/SettingsText.h"
#include "settings/SettingsWindowContent.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace wrenfold {

namespace {

constexpr int kEditorHeight = 140;
constexpr int kAttachmentRowHeight = 44;
constexpr int kChipMaximumWidth = 116;

// One attachment: its name (shortened in the middle), its size and a remove button, on a capsule.
class AttachmentChip final : public QWidget {
public:
    AttachmentChip(const FeedbackTabModel::Chip& chip, bool enabled, std::function<void()> onRemove,
                   QWidget* parent)
        : QWidget(parent) {
        setMaximumWidth(kChipMaximumWidth);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 4, 8, 4);
        layout->setSpacing(4);
        const QFont font = platform::ui::UiFont::font(10);
        auto* name = new QLabel(this);
        name->setFont(font);
        auto* size = SettingsFormCard::makeLabel(QString::fromStdString(chip.sizeText), 10, true, this);
        size->setWordWrap(false);
        auto* remove = new RemoveButton(this);
        remove->setToolTip(settingsText("Remove Attachment"));
        remove->setEnabled(enabled);
        connect(remove, &QToolButton::clicked, this, std::move(onRemove));
        layout->addWidget(name, 1);
        layout->addWidget(size);
        layout->addWidget(remove);
        // The name takes what the size and the button leave.
        const int room = kChipMaximumWidth - 16 - 8 - size->sizeHint().width() - remove->width();
        name->setText(QFontMetrics(font).elidedText(QString::fromStdString(chip.name), Qt::ElideMiddle,
                                                    std::max(room, 12)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.1f);
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.fillPath(capsule, fill);
    }

private:
    class RemoveButton final : public QToolButton {
    public:
        explicit RemoveButton(QWidget* parent) : QToolButton(parent) {
            setFixedSize(12, 12);
            setAutoRaise(true);
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            QColor color = palette().color(QPalette::WindowText);
            color.setAlphaF(isEnabled() ? 0.55f : 0.25f);
            platform::drawSymbol(painter, "xmark.circle.fill", QRectF(rect()), color);
        }
    };
};

} // namespace

FeedbackTabView::FeedbackTabView(SettingsWindowContent& content, QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(28, 28, 28, 28);
    outer->setSpacing(8);
    outer->addWidget(SettingsFormCard::makeLabel(
        settingsText("Ran into a problem or have an idea? Write to us here."), 12, true, this));

    auto* typeRow = new QHBoxLayout;
    typeRow->setSpacing(10);
    auto* typeLabel = SettingsFormCard::makeLabel(settingsText("Type"), 12, false, this);
    typeLabel->setWordWrap(false);
    typeRow->addWidget(typeLabel);
    categories_ = new QButtonGroup(this);
    for (const auto category : FeedbackCategories::all) {
        auto* button = new QRadioButton(settingsText(FeedbackCategories::title(category).c_str()), this);
        categories_->addButton(button, static_cast<int>(category));
        typeRow->addWidget(button);
    }
    typeRow->addStretch(1);
    connect(categories_, &QButtonGroup::idClicked, this,
            [this](int id) { content_.setFeedbackCategory(static_cast<FeedbackCategory>(id)); });
    outer->addLayout(typeRow);

    // The placeholder lies over the editor's top-leading corner and lets clicks through.
    auto* editorBox = new QWidget(this);
    auto* editorGrid = new QGridLayout(editorBox);
    editorGrid->setContentsMargins(0, 0, 0, 0);
    message_ = new QPlainTextEdit(editorBox);
    message_->setFont(platform::ui::UiFont::font(12));
    message_->setFixedHeight(kEditorHeight);
    connect(message_, &QPlainTextEdit::textChanged, this,
            [this] { content_.setFeedbackMessage(message_->toPlainText().toStdString()); });
    placeholder_ = SettingsFormCard::makeLabel({}, 12, true, editorBox);
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeholder_->setContentsMargins(5 + 4, 4, 5, 0);
    editorGrid->addWidget(message_, 0, 0);
    editorGrid->addWidget(placeholder_, 0, 0, Qt::AlignTop);
    outer->addWidget(editorBox);

    auto* attachmentRow = new QWidget(this);
    attachmentRow->setFixedHeight(kAttachmentRowHeight);
    chips_ = new QHBoxLayout(attachmentRow);
    chips_->setContentsMargins(0, 0, 0, 0);
    chips_->setSpacing(8);
    addAttachment_ = new QPushButton(settingsText("Add Screenshot or Recording…"), attachmentRow);
    connect(addAttachment_, &QPushButton::clicked, this, [this] { content_.chooseAttachments(); });
    chips_->addWidget(addAttachment_);
    chips_->addStretch(1);
    outer->addWidget(attachmentRow);

    attachDiagnostics_ = new QCheckBox(settingsText("Attach Diagnostics"), this);
    connect(attachDiagnostics_, &QCheckBox::clicked, this,
            [this](bool on) { content_.setIncludesDiagnostics(on); });
    outer->addWidget(attachDiagnostics_);
    diagnosticsPanel_ = new QWidget(this);
    auto* panel = new QVBoxLayout(diagnosticsPanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(8);
    includeTitles_ = new SettingsSwitch;
    connect(includeTitles_, &SettingsSwitch::toggled, this,
            [this](bool on) { content_.setIncludesWindowTitles(on); });
    panel->addWidget(SettingsFormCard::makeSwitchRow(settingsText("Include Window Titles"), includeTitles_));
    report_ = new DiagnosticsReportPreview(diagnosticsPanel_);
    panel->addWidget(report_);
    auto* statusRow = new QHBoxLayout;
    diagnosticsStatus_ = SettingsFormCard::makeLabel({}, 10, true, diagnosticsPanel_);
    statusRow->addWidget(diagnosticsStatus_, 1, Qt::AlignTop);
    collectAgain_ = new QPushButton(settingsText("Collect Again"), diagnosticsPanel_);
    connect(collectAgain_, &QPushButton::clicked, this, [this] { content_.startDiagnosticsCollection(); });
    statusRow->addWidget(collectAgain_, 0, Qt::AlignTop);
    panel->addLayout(statusRow);
    outer->addWidget(diagnosticsPanel_);

    auto* sendRow = new QHBoxLayout;
    sendRow->setSpacing(10);
    contact_ = new QLineEdit(this);
    contact_->setPlaceholderText(settingsText("Email or WeChat ID (optional)"));
    contact_->setAccessibleName(settingsText("Email or WeChat ID (optional)"));
    connect(contact_, &QLineEdit::textEdited, this,
            [this](const QString& text) { content_.setFeedbackContact(text.toStdString()); });
    send_ = new QPushButton(this);
    send_->setDefault(true);
    connect(send_, &QPushButton::clicked, this, [this] { content_.submitFeedback(); });
    sendRow->addWidget(contact_, 1);
    sendRow->addWidget(send_);
    outer->addLayout(sendRow);

    outer->addWidget(SettingsFormCard::makeLabel(
        settingsText("Only your message, the contact you enter, the app version, your system’s version, the "
                     "interface language, the attachments you add (kept for at most 90 days) and diagnostics "
                     "you choose to attach (app list and window state) are sent."),
        10, true, this));
    outer->addStretch(1);

    connect(&content_, &SettingsWindowContent::changed, this, &FeedbackTabView::sync);
    sync();
    content_.collectFeedbackDiagnosticsIfNeeded();
}

void FeedbackTabView::sync() {
    const auto model = content_.feedbackTab();
    if (auto* button = categories_->button(static_cast<int>(model.category)); button && !button->isChecked())
        button->setChecked(true);
    if (message_->toPlainText().toStdString() != model.message) {
        const QSignalBlocker blocker(message_);
        message_->setPlainText(QString::fromStdString(model.message));
    }
    placeholder_->setVisible(model.placeholder.has_value());
    placeholder_->setText(QString::fromStdString(model.placeholder.value_or(std::string())));
    addAttachment_->setEnabled(model.canAddAttachments);
    syncChips();
    attachDiagnostics_->setChecked(model.includesDiagnostics);
    attachDiagnostics_->setEnabled(model.isFormEnabled);
    diagnosticsPanel_->setVisible(model.includesDiagnostics);
    diagnosticsPanel_->setEnabled(model.isFormEnabled);
    {
        const QSignalBlocker blocker(includeTitles_);
        includeTitles_->setChecked(model.report.includesTitles);
    }
    report_->setModel(model.report);
    diagnosticsStatus_->setText(QString::fromStdString(model.diagnosticsStatus));
    collectAgain_->setEnabled(model.report.canCollectAgain);
    if (contact_->text().toStdString() != model.contact)
        contact_->setText(QString::fromStdString(model.contact));
    contact_->setEnabled(model.isFormEnabled);
    send_->setText(settingsText(model.sendTitle.c_str()));
    send_->setEnabled(model.canSend);
}

void FeedbackTabView::syncChips() {
    const auto model = content_.feedbackTab();
    std::vector<std::string> ids;
    for (const auto& chip : model.attachments)
        ids.push_back(chip.id);
    // Rebuilt only when the attachments or the form's state change.
    const bool enabled = model.isFormEnabled;
    if (ids == chipIDs_ && enabled == chipsEnabled_)
        return;
    chipIDs_ = ids;
    chipsEnabled_ = enabled;
    // Between the add button (first) and the stretch (last). A chip may be the one whose button is being
    // clicked, so it goes once the click is over.
    while (chips_->count() > 2) {
        auto* item = chips_->takeAt(1);
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    int index = 1;
    for (const auto& chip : model.attachments) {
        auto* widget = new AttachmentChip(
            chip, enabled, [this, id = chip.id] { content_.removeAttachment(id); }, this);
        chips_->insertWidget(index++, widget, 0, Qt::AlignVCenter);
        widget->show();
    }
}

} // namespace wrenfold
