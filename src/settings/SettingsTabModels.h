#pragma once

#include "feedback/FeedbackDraft.h"
#include "settings/AppLanguageOption.h"
#include "stores/AppSettingsStore.h"

#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

// What each tab of the settings window shows, as plain values: the widgets only draw these and forward
// input to the settings content.

struct GeneralTabModel {
    AppLanguageOption language = AppLanguageOption::english;
    AppearanceMode appearance = AppearanceMode::system;
    bool frontWindowBar = false;
    std::string shortcutGlyphs;
    // Only while a shortcut of the user's own is stored.
    bool showsResetShortcut = false;
    bool scrollReverserEnabled = false;
    bool showsScrollReverserHelp = false;
    // Beside the switch while it is on and no connected device can be reversed.
    bool showsNoScrollDevice = false;
    // The guide is about the native Vuze: without it there is nothing to guide.
    bool showsSetupGuide = true;
    bool operator==(const GeneralTabModel&) const = default;
};

struct AdvancedTabModel {
    bool fullscreenIntentEnabled = true;
    bool operator==(const AdvancedTabModel&) const = default;
};

// The report preview, its progress, the titles switch and "Collect Again", shared by two tabs.
struct DiagnosticsReportModel {
    bool includesTitles = false;
    // Empty while there is no report.
    std::string text;
    bool isCollecting = false;
    bool canCollectAgain = true;
    bool operator==(const DiagnosticsReportModel&) const = default;
};

struct FeedbackTabModel {
    struct Chip {
        std::string id;
        std::string name;
        std::string sizeText;
        bool operator==(const Chip&) const = default;
    };
    FeedbackCategory category = FeedbackCategory::bug;
    std::string message;
    // Shown over the editor only while the message is empty (not trimmed).
    std::optional<std::string> placeholder;
    std::vector<Chip> attachments;
    bool canAddAttachments = true;
    // False while a send runs: attachments, diagnostics, contact and Send are disabled.
    bool isFormEnabled = true;
    bool includesDiagnostics = false;
    DiagnosticsReportModel report;
    std::string diagnosticsStatus;
    std::string contact;
    std::string sendTitle;
    bool canSend = false;
    bool operator==(const FeedbackTabModel&) const = default;
};

struct DiagnosticsTabModel {
    struct IssueRow {
        std::string line;
        std::string status;
        bool operator==(const IssueRow&) const = default;
    };
    static constexpr std::size_t kMaximumVisibleIssueRows = 20;

    DiagnosticsReportModel report;
    std::string statusText;
    bool canCopy = false;
    bool showsCopied = false;
    // At most the first twenty.
    std::vector<IssueRow> rows;
    // "%d in the last two weeks"; nothing when there are no rows.
    std::optional<std::string> countText;
    // "%d more — Copy Report includes all of them." beyond twenty rows.
    std::optional<std::string> moreLine;
    bool issuesExpanded = false;
    bool operator==(const DiagnosticsTabModel&) const = default;
};

struct AboutTabModel {
    std::optional<std::string> versionLine;
    bool canCheckForUpdates = false;
    bool automaticallyChecks = false;
    bool automaticallyDownloads = false;
    bool canChangeAutomaticDownloads = false;
    // Updates come with the system's packages: no automatic switches, a line saying so instead.
    bool updatesComeWithTheSystem = false;
    bool operator==(const AboutTabModel&) const = default;
};

} // namespace wrenfold
