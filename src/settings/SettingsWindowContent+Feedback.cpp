#include "settings/SettingsWindowContent.h"

#include "diagnostics/RandomUuid.h"
#include "feedback/FeedbackAttachment.h"
#include "model/UnicodeText.h"
#include "settings/DiagnosticsSession.h"
#include "settings/FeedbackDraftState.h"
#include "settings/SettingsText.h"
#include "statusmenu/SettingsCoordinator.h"

#include <QPointer>

#include <algorithm>

namespace wrenfold {

bool SettingsWindowContent::isDiagnosticsReady() const {
    return objects_.diagnostics.isReady(objects_.feedbackDraft.includesDiagnostics());
}

FeedbackTabModel SettingsWindowContent::feedbackTab() const {
    const auto& draft = objects_.feedbackDraft;
    const auto button = objects_.coordinator.feedbackState().sendButton();
    const bool enabled = button.isEnabled;
    FeedbackTabModel model{
        .category = draft.category(),
        .message = draft.message(),
        .placeholder =
            draft.message().empty()
                ? std::optional(settingsString(FeedbackCategories::placeholder(draft.category()).c_str()))
                : std::nullopt,
        .attachments = {},
        .canAddAttachments = enabled && draft.attachments().size() < FeedbackAttachmentCheck::kMaxAttachments,
        .isFormEnabled = enabled,
        .includesDiagnostics = draft.includesDiagnostics(),
        .report = reportModel(),
        .diagnosticsStatus = feedbackDiagnosticsStatus(),
        .contact = draft.contact(),
        .sendTitle = button.title,
        .canSend = enabled && !unicodetext::trimmed(unicodetext::fromUtf8(draft.message())).isEmpty() &&
                   isDiagnosticsReady(),
    };
    for (const auto& attachment : draft.attachments())
        model.attachments.push_back({attachment.id, attachment.name, attachment.sizeText()});
    return model;
}

void SettingsWindowContent::setFeedbackMessage(std::string message) {
    objects_.feedbackDraft.setMessage(std::move(message));
}

void SettingsWindowContent::setFeedbackContact(std::string contact) {
    objects_.feedbackDraft.setContact(std::move(contact));
}

void SettingsWindowContent::setFeedbackCategory(FeedbackCategory category) {
    objects_.feedbackDraft.setCategory(category);
}

void SettingsWindowContent::submitFeedback() {
    auto& draft = objects_.feedbackDraft;
    auto& coordinator = objects_.coordinator;
    if (!isDiagnosticsReady())
        return;
    const auto message = FeedbackCategories::composeMessage(draft.category(), draft.message());
    if (!message || coordinator.feedbackState().isSubmitting)
        return;
    coordinator.setFeedbackSubmitting(true);
    std::optional<std::string> diagnostics;
    if (draft.includesDiagnostics())
        diagnostics = objects_.diagnostics.report();
    // The draft and the coordinator outlive the window; the alert only reaches a content still open.
    coordinator.sendFeedback(*message, draft.contact(), std::move(diagnostics), draft.attachments(),
                             [&coordinator, &draft, self = QPointer(this)](const FeedbackNotice& notice) {
                                 coordinator.setFeedbackSubmitting(false);
                                 if (notice.clearsDraft)
                                     draft.reset();
                                 if (self)
                                     self->presentAlert(SettingsAlert::notice(notice));
                             });
}

void SettingsWindowContent::chooseAttachments() {
    if (services_.chooseAttachmentFiles)
        addAttachments(services_.chooseAttachmentFiles());
}

void SettingsWindowContent::addAttachments(const std::vector<std::filesystem::path>& files) {
    auto& draft = objects_.feedbackDraft;
    for (const auto& file : files) {
        auto attachment = FeedbackAttachmentCheck::make(file, randomUuidString());
        if (const auto rejection =
                FeedbackAttachmentCheck::check(attachment.name, attachment.byteCount, draft.attachments())) {
            presentAlert(SettingsAlert::notice(FeedbackAttachmentCheck::notice(*rejection)));
            return;
        }
        if (attachment.mimeType.empty())
            return;
        auto attachments = draft.attachments();
        attachments.push_back(std::move(attachment));
        draft.setAttachments(std::move(attachments));
    }
}

void SettingsWindowContent::removeAttachment(const std::string& id) {
    auto attachments = objects_.feedbackDraft.attachments();
    std::erase_if(attachments, [&id](const FeedbackAttachment& attachment) { return attachment.id == id; });
    objects_.feedbackDraft.setAttachments(std::move(attachments));
}

void SettingsWindowContent::setIncludesDiagnostics(bool value) {
    objects_.feedbackDraft.setIncludesDiagnostics(value);
    // Both ways: switching off also clears the report the Diagnostics tab shows.
    objects_.diagnostics.invalidate();
    if (value)
        startDiagnosticsCollection();
}

void SettingsWindowContent::collectFeedbackDiagnosticsIfNeeded() {
    const auto& session = objects_.diagnostics;
    if (objects_.feedbackDraft.includesDiagnostics() && !session.report() && !session.collectionFailed())
        startDiagnosticsCollection();
}

std::string SettingsWindowContent::feedbackDiagnosticsStatus() const {
    if (isDiagnosticsReady())
        return {};
    if (objects_.diagnostics.collectionFailed())
        return settingsString("Couldn’t collect diagnostics. Try collecting again.");
    return settingsString("Collecting diagnostics…");
}

// ---- The report panel

DiagnosticsReportModel SettingsWindowContent::reportModel() const {
    const auto& session = objects_.diagnostics;
    return DiagnosticsReportModel{.includesTitles = session.includesTitles(),
                                  .text = session.report().value_or(std::string()),
                                  .isCollecting = session.isCollecting(),
                                  .canCollectAgain = !session.isCollecting()};
}

void SettingsWindowContent::startDiagnosticsCollection() {
    auto& session = objects_.diagnostics;
    const auto begun = session.beginCollection();
    if (!begun)
        return;
    const auto [generation, includesTitles] = *begun;
    if (!objects_.collectDiagnostics) {
        // Nothing can collect: say so instead of collecting for ever.
        session.complete(generation, includesTitles, {});
        return;
    }
    objects_.collectDiagnostics(
        includesTitles, [session = QPointer(&session), generation, includesTitles](std::string report) {
            if (session)
                session->complete(generation, includesTitles, report);
        });
}

void SettingsWindowContent::setIncludesWindowTitles(bool value) {
    auto& session = objects_.diagnostics;
    if (value != session.includesTitles()) {
        session.setIncludesTitles(value);
        session.invalidate();
    }
    startDiagnosticsCollection();
}

} // namespace wrenfold
