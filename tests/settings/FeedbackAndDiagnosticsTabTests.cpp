#include "SettingsFixture.h"

#include "diagnostics/IssueLogEntry.h"

#include <QLocale>
#include <QTime>

#include <filesystem>
#include <fstream>

namespace wrenfold::testing {
namespace {

struct FeedbackTabTest : SettingsFixture {
    // A file of `bytes` bytes in the temporary home.
    std::filesystem::path file(const std::string& name, std::size_t bytes) {
        const auto path = platform.home.path() / name;
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
        return path;
    }
};

TEST_F(FeedbackTabTest, SendIsEnabledOnlyForARealMessageAndAReadyReport) {
    auto tab = content->feedbackTab();
    EXPECT_FALSE(tab.canSend);
    EXPECT_EQ(tab.placeholder, FeedbackCategories::placeholder(FeedbackCategory::bug));
    EXPECT_EQ(tab.sendTitle, "Send");
    // White space is no message, yet it hides the placeholder.
    content->setFeedbackMessage(" \n ");
    tab = content->feedbackTab();
    EXPECT_FALSE(tab.canSend);
    EXPECT_EQ(tab.placeholder, std::nullopt);
    content->submitFeedback();
    EXPECT_TRUE(submitter.drafts.empty());
    EXPECT_FALSE(content->presentedAlert().has_value());

    content->setFeedbackMessage("It froze");
    EXPECT_TRUE(content->feedbackTab().canSend);
    // With diagnostics: not while collecting, not after a failure, yes once a report is there.
    content->setIncludesDiagnostics(true);
    ASSERT_EQ(collections.size(), 1u);
    tab = content->feedbackTab();
    EXPECT_FALSE(tab.canSend);
    EXPECT_EQ(tab.diagnosticsStatus, "Collecting diagnostics…");
    EXPECT_FALSE(tab.report.canCollectAgain);
    collections[0].second("");
    tab = content->feedbackTab();
    EXPECT_FALSE(tab.canSend);
    EXPECT_EQ(tab.diagnosticsStatus, "Couldn’t collect diagnostics. Try collecting again.");
    // The form does not retry by itself after a failure; "Collect Again" does.
    content->collectFeedbackDiagnosticsIfNeeded();
    EXPECT_EQ(collections.size(), 1u);
    content->startDiagnosticsCollection();
    collections[1].second("REPORT");
    tab = content->feedbackTab();
    EXPECT_TRUE(tab.canSend);
    EXPECT_EQ(tab.report.text, "REPORT");
    EXPECT_EQ(tab.diagnosticsStatus, "");
    // Off and on again discards the report and collects anew.
    content->setIncludesDiagnostics(false);
    EXPECT_FALSE(session.report().has_value());
    content->setIncludesDiagnostics(true);
    EXPECT_EQ(collections.size(), 3u);
}

TEST_F(FeedbackTabTest, ASuccessfulSendClearsTheDraftAndAFailedOneKeepsIt) {
    content->setFeedbackCategory(FeedbackCategory::suggestion);
    content->setFeedbackMessage("  Dark icons  ");
    content->setFeedbackContact("   ");
    content->setIncludesDiagnostics(true);
    collections.back().second("REPORT");
    content->submitFeedback();
    // Sending: the form is disabled but the message stays editable.
    auto tab = content->feedbackTab();
    EXPECT_EQ(tab.sendTitle, "Sending…");
    EXPECT_FALSE(tab.isFormEnabled);
    EXPECT_FALSE(tab.canSend);
    EXPECT_FALSE(tab.canAddAttachments);
    content->submitFeedback();
    ASSERT_EQ(submitter.drafts.size(), 1u);
    const auto& sent = submitter.drafts[0];
    EXPECT_EQ(sent.message, "【Feature Suggestion】\nDark icons");
    EXPECT_EQ(sent.contact, std::nullopt);
    EXPECT_EQ(sent.diagnostics, "REPORT");
    EXPECT_EQ(sent.lang, "en");
    EXPECT_EQ(sent.appVersion, "Version 1.2 (34)");
    EXPECT_EQ(sent.macosVersion, "Test OS 1");

    submitter.answer(std::unexpected(FeedbackSubmitFailure(FeedbackError::httpStatus(429, std::nullopt))));
    EXPECT_EQ(content->presentedAlert()->title, "Sending Too Often");
    tab = content->feedbackTab();
    EXPECT_TRUE(tab.isFormEnabled);
    EXPECT_EQ(tab.message, "  Dark icons  ");
    EXPECT_TRUE(tab.includesDiagnostics);

    content->submitFeedback();
    submitter.answer({});
    EXPECT_EQ(alertText(), "Feedback Sent: Thanks — we read every message.");
    tab = content->feedbackTab();
    EXPECT_EQ(tab.message, "");
    EXPECT_EQ(tab.category, FeedbackCategory::bug);
    EXPECT_FALSE(tab.includesDiagnostics);
}

TEST_F(FeedbackTabTest, ASendThatEndsAfterTheWindowClosedStillResetsTheDraft) {
    content->setFeedbackMessage("Hello");
    content->submitFeedback();
    content.reset();
    submitter.answer({});
    EXPECT_FALSE(coordinator.feedbackState().isSubmitting);
    EXPECT_EQ(draft.message(), "");
}

TEST_F(FeedbackTabTest, AttachmentsStopAtTheFirstRefusedFile) {
    chosenFiles = {file("a.png", 2000), file("b.jpg", 2000), file("c.mov", 2000), file("d.gif", 2000)};
    content->chooseAttachments();
    auto tab = content->feedbackTab();
    ASSERT_EQ(tab.attachments.size(), 3u);
    EXPECT_EQ(tab.attachments[0].name, "a.png");
    EXPECT_EQ(tab.attachments[0].sizeText, "2 KB");
    EXPECT_EQ(content->presentedAlert()->title, "Too Many Attachments");
    EXPECT_FALSE(tab.canAddAttachments);

    content->removeAttachment(tab.attachments[1].id);
    tab = content->feedbackTab();
    ASSERT_EQ(tab.attachments.size(), 2u);
    EXPECT_EQ(tab.attachments[1].name, "c.mov");
    EXPECT_TRUE(tab.canAddAttachments);

    content->removeAttachment(tab.attachments[0].id);
    // The files before the refused one stay attached.
    content->addAttachments({file("e.png", 1000), file("big.png", 12 * 1024 * 1024), file("f.png", 1000)});
    EXPECT_EQ(content->presentedAlert()->title, "Image Is Too Large");
    tab = content->feedbackTab();
    ASSERT_EQ(tab.attachments.size(), 2u);
    EXPECT_EQ(tab.attachments[1].name, "e.png");
    content->addAttachments({platform.home.path() / "missing.png"});
    EXPECT_EQ(content->presentedAlert()->title, "Can’t Read That File");
}

struct DiagnosticsTabTest : SettingsFixture {
    IssueLogEntry entry(double ts, IssueKind kind, const std::string& bundleID, std::uint64_t count) {
        return IssueLogEntry{platform::Date{ts}, kind, bundleID, count, {}};
    }
};

TEST_F(DiagnosticsTabTest, TheSessionTakesOnlyTheCurrentCollection) {
    EXPECT_EQ(content->diagnosticsTab().statusText, "Collecting…");
    content->collectDiagnosticsIfMissing();
    ASSERT_EQ(collections.size(), 1u);
    // Beginning again while one runs changes nothing.
    content->startDiagnosticsCollection();
    EXPECT_EQ(collections.size(), 1u);
    // Flipping the titles switch: the first result is dropped; the flip's own collection counts.
    content->setIncludesWindowTitles(true);
    ASSERT_EQ(collections.size(), 2u);
    EXPECT_TRUE(collections[1].first);
    collections[0].second("OLD");
    EXPECT_TRUE(session.isCollecting());
    collections[1].second("NEW");
    auto tab = content->diagnosticsTab();
    EXPECT_EQ(tab.report.text, "NEW");
    EXPECT_EQ(tab.statusText,
              "Collected at " + QLocale().toString(QTime(0, 0), QLocale::ShortFormat).toStdString());
    EXPECT_TRUE(tab.canCopy);

    // Copy twice a second apart: "Copied" stays until two seconds after the second.
    content->copyDiagnosticReport();
    platform.run(1.0);
    content->copyDiagnosticReport();
    EXPECT_EQ(pasteboard, (std::vector<std::string>{"NEW", "NEW"}));
    platform.run(1.5);
    EXPECT_TRUE(content->diagnosticsTab().showsCopied);
    platform.run(0.6);
    EXPECT_FALSE(content->diagnosticsTab().showsCopied);

    // A closed session takes nothing more.
    content->startDiagnosticsCollection();
    session.close();
    collections.back().second("LATE");
    EXPECT_FALSE(session.report().has_value());
    EXPECT_FALSE(session.includesTitles());
    EXPECT_FALSE(session.beginCollection().has_value());
}

TEST_F(DiagnosticsTabTest, CopyWithoutAReportDoesNothing) {
    content->copyDiagnosticReport();
    EXPECT_TRUE(pasteboard.empty());
    EXPECT_FALSE(content->diagnosticsTab().showsCopied);
}

TEST_F(DiagnosticsTabTest, TheEventLogShowsTwentyRowsAndCountsGroups) {
    // 9 March 2026, 14:05 UTC.
    const double march9 = 1773065100;
    auto row = entry(march9, IssueKind::phantomHealed, "com.example.mail", 3);
    EXPECT_EQ(content->issueRowLine(row),
              "03-09 14:05 · com.example.mail · An extra cell appeared · 3 times");

    std::vector<IssueLogEntry> rows;
    for (int i = 0; i < 21; ++i)
        rows.push_back(entry(march9 - i * 86400.0, IssueKind::appUnreadable, "app" + std::to_string(i), 2));
    // The rows come grouped from the log; the tab only shows them.
    const auto tabWith = [&](std::vector<IssueLogEntry> list) {
        session.setIssueRows(std::move(list));
        return content->diagnosticsTab();
    };
    auto tab = tabWith(rows);
    EXPECT_EQ(tab.countText, "21 in the last two weeks");
    EXPECT_EQ(tab.rows.size(), 20u);
    EXPECT_EQ(tab.rows[0].status, "Recorded");
    EXPECT_EQ(tab.moreLine, "1 more — Copy Report includes all of them.");
    rows.pop_back();
    tab = tabWith(rows);
    EXPECT_EQ(tab.rows.size(), 20u);
    EXPECT_EQ(tab.moreLine, std::nullopt);
    tab = tabWith({});
    EXPECT_EQ(tab.countText, std::nullopt);
    EXPECT_TRUE(tab.rows.empty());
}

} // namespace
} // namespace wrenfold::testing
