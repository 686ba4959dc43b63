#pragma once

#include "settings/SettingsAlert.h"
#include "settings/SettingsTabModels.h"
#include "settings/SettingsWindowServices.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

class AppSettingsStore;
class DiagnosticsSession;
class FeedbackDraftState;
class SettingsCoordinator;
class SettingsTabState;
struct IssueLogEntry;

// The settings window's content without a toolkit: it reads the store, the coordinator and the window's
// state objects into each tab's model, performs what the controls ask (a switch writes its "com.corvelle."
// key at once; everything else goes through the coordinator) and holds the one alert slot. It lives while the
// window is open; the state objects it is given outlive it. Main thread.
class SettingsWindowContent final : public QObject {
    Q_OBJECT

public:
    struct Objects {
        AppSettingsStore& store;
        SettingsCoordinator& coordinator;
        SettingsTabState& tabState;
        FeedbackDraftState& feedbackDraft;
        DiagnosticsSession& diagnostics;
        CollectDiagnosticsHandler collectDiagnostics;
        std::function<void()> onShowWelcomeGuide;
    };

    SettingsWindowContent(SettingsWindowServices& services, Objects objects);

    Objects& objects() { return objects_; }

    // ---- Alerts
    const std::optional<SettingsAlert>& presentedAlert() const { return presentedAlert_; }
    void presentAlert(SettingsAlert alert);
    // Closes the alert; `runAction` presses its action button.
    void dismissAlert(bool runAction);

    // ---- General
    GeneralTabModel generalTab() const;
    void applyInterfaceLanguage(AppLanguageOption option);
    AppLanguageOption currentInterfaceLanguage() const;
    void setAppearanceMode(AppearanceMode mode);
    void setFrontWindowBar(bool value);
    void setScrollReverserEnabled(bool value);
    // Nothing: back to the built-in ⌥⇧⌘D.
    void applyEdgeToggleShortcut(const std::optional<StoredHotKeyShortcut>& shortcut);
    void presentRejectedKeyAlert();
    void setShowsScrollReverserHelp(bool value);
    void showWelcomeGuide();

    // ---- Advanced
    AdvancedTabModel advancedTab() const;
    void setFullscreenIntentEnabled(bool value);

    // ---- Feedback
    FeedbackTabModel feedbackTab() const;
    void setFeedbackMessage(std::string message);
    void setFeedbackContact(std::string contact);
    void setFeedbackCategory(FeedbackCategory category);
    void submitFeedback();
    // Runs the open panel and adds what it chose.
    void chooseAttachments();
    // Adds files in order; the first refused file stops the rest and says why.
    void addAttachments(const std::vector<std::filesystem::path>& files);
    void removeAttachment(const std::string& id);
    void setIncludesDiagnostics(bool value);
    void collectFeedbackDiagnosticsIfNeeded();
    std::string feedbackDiagnosticsStatus() const;

    // ---- The report panel
    void startDiagnosticsCollection();
    void setIncludesWindowTitles(bool value);

    // ---- Diagnostics
    DiagnosticsTabModel diagnosticsTab() const;
    void collectDiagnosticsIfMissing();
    void copyDiagnosticReport();
    void setIssuesExpanded(bool value);
    std::string diagnosticsStatusText() const;
    std::string issueRowLine(const IssueLogEntry& row) const;

    // ---- About
    AboutTabModel aboutTab() const;
    void requestUpdateCheck();
    void setAutomaticallyChecks(bool value);
    void setAutomaticallyDownloads(bool value);

Q_SIGNALS:
    // Something any tab shows changed.
    void changed();
    void alertChanged();

private:
    DiagnosticsReportModel reportModel() const;
    bool isDiagnosticsReady() const;

    SettingsWindowServices& services_;
    Objects objects_;
    std::optional<SettingsAlert> presentedAlert_;
    bool showsScrollReverserHelp_ = false;
};

} // namespace wrenfold
