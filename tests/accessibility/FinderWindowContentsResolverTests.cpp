#include "AccessibilityTestDesktop.h"

#include "accessibility/FinderTargetURL.h"
#include "accessibility/FinderWindowContentsResolver.h"
#include "platform/sim/SimFinderScripting.h"

#include <filesystem>
#include <fstream>

namespace wrenfold::testing {
namespace {

using platform::Rect;
using platform::SimDesktop;
using platform::SimFinderScripting;
using Error = FinderWindowContentsError;

QUrl fileURL(const std::filesystem::path& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}
std::string urlString(const std::filesystem::path& path) {
    return fileURL(path).toString().toStdString();
}

struct FinderResolverTest : AccessibilityTest {
    SimFinderScripting finder;
    FinderWindowContentsResolver resolver{reader, desktop.workspace(), finder, platform.clock, platform.log};
    platform::Pid finderPid = launch("com.apple.finder");
    std::filesystem::path folder = platform.home / "Projects";
    std::filesystem::path file = platform.home / "notes.txt";

    FinderResolverTest() {
        std::filesystem::create_directory(folder);
        std::ofstream(file) << "x";
    }

    platform::WindowNumber openFinderWindow(std::optional<std::string> document,
                                            std::optional<std::string> url = {},
                                            std::string title = "Projects",
                                            Rect frame = Rect(100, 100, 800, 600)) {
        SimDesktop::WindowSpec desc;
        desc.owner = finderPid;
        desc.title = std::move(title);
        desc.frame = frame;
        desc.document = std::move(document);
        desc.url = std::move(url);
        return desktop.openWindow(desc);
    }

    auto resolve(platform::WindowNumber number, platform::Pid pid = 0) {
        return resolver.resolveFinderWindowContentsTarget({pid ? pid : finderPid, number, "", {}});
    }
};

TEST_F(FinderResolverTest, DocumentFolderResolvesWithoutAskingFurther) {
    const auto window = openFinderWindow(folder.string());

    const auto target = resolve(window);

    ASSERT_TRUE(target.has_value());
    ASSERT_TRUE(std::holds_alternative<QUrl>(*target));
    EXPECT_EQ(std::get<QUrl>(*target), fileURL(folder));
    EXPECT_EQ(reads(finderPid, "AXURL"), 0u);
    EXPECT_EQ(finder.permissionCheckCount(), 0u);
    EXPECT_EQ(platform.log.count("document-url-succeeded request=none"), 1u);
}

// Each attribute gives a folder only when it names an existing directory; the next route is tried otherwise.
TEST_F(FinderResolverTest, AttributesGiveAFolderOnlyForExistingDirectories) {
    struct Case {
        const char* name;
        std::optional<std::string> document;
        std::optional<std::string> url;
        bool resolves;
    };
    const std::vector<Case> cases{
        {"absolute path of a directory", folder.string(), {}, true},
        {"file URL string of a directory", urlString(folder), {}, true},
        {"document names a file, URL the folder", file.string(), urlString(folder), true},
        {"document is a file URL of a file", urlString(file), urlString(folder), true},
        {"relative path", "Projects", {}, false},
        {"missing directory", (platform.home / "gone").string(), {}, false},
        {"not a file URL", "https://example.com/Projects", {}, false},
        {"neither attribute", {}, {}, false},
    };
    finder.setPermission(SimFinderScripting::Permission::denied);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = resolve(openFinderWindow(c.document, c.url));
        if (c.resolves) {
            ASSERT_TRUE(target.has_value());
            EXPECT_EQ(std::get<QUrl>(*target), fileURL(folder));
        } else {
            EXPECT_EQ(target, std::unexpected(Error::automationPermissionRequired));
        }
    }
}

TEST_F(FinderResolverTest, URLValuedAttributeIsTakenAsItIs) {
    const auto window = openFinderWindow({});
    answerRead("AXDocument", platform::AXUrl{urlString(folder)}, desktop.windowElement(window));

    const auto target = resolve(window);

    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(std::get<QUrl>(*target), fileURL(folder));
}

TEST_F(FinderResolverTest, WithoutAFolderThePermittedRouteIsAppleEventsWithTheAccessibilityTitleAndFrame) {
    const auto window = openFinderWindow({}, {}, "Projects", Rect(10, 40, 700, 500));
    answerRead("AXURL", platform::AXValue(), desktop.windowElement(window));

    const auto target = resolve(window);

    ASSERT_TRUE(target.has_value());
    ASSERT_TRUE(std::holds_alternative<FinderWindowAppleEventsTarget>(*target));
    EXPECT_EQ(std::get<FinderWindowAppleEventsTarget>(*target),
              (FinderWindowAppleEventsTarget{"Projects", Rect(10, 40, 700, 500)}));
    EXPECT_EQ(finder.consentPromptCount(), 0u);
    EXPECT_EQ(platform.log.count("ax-url-raw request=none label=ax-url status=0 valueType=nil"), 1u);
    EXPECT_EQ(platform.log.count("target-kind request=none kind=apple-events-fallback title=Projects"), 1u);
}

TEST_F(FinderResolverTest, UndecidedAutomationNeedsTheUsersConsentFirst) {
    finder.setPermission(SimFinderScripting::Permission::undetermined);
    const auto window = openFinderWindow({});

    EXPECT_EQ(resolve(window), std::unexpected(Error::automationPermissionRequired));
    EXPECT_EQ(finder.consentPromptCount(), 0u);

    finder.setConsentAnswer(true);
    EXPECT_TRUE(resolver.requestFinderAutomationPermission("chip-7"));
    EXPECT_EQ(finder.consentPromptCount(), 1u);
    EXPECT_TRUE(std::holds_alternative<FinderWindowAppleEventsTarget>(*resolve(window)));
}

TEST_F(FinderResolverTest, RefusedAutomationIsReportedFalse) {
    finder.setPermission(SimFinderScripting::Permission::undetermined);
    finder.setConsentAnswer(false);
    EXPECT_FALSE(resolver.requestFinderAutomationPermission({}));
    EXPECT_EQ(platform.log.count("automation-request request=none elapsedMS=0 status=-1743"), 1u);
}

TEST_F(FinderResolverTest, FailuresBeforeTheReadAreToldApartAndLogged) {
    const auto window = openFinderWindow(folder.string());
    const auto other = launch("com.example.editor");
    struct Case {
        const char* name;
        FinderWindowReference reference;
        bool trusted;
        Error error;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"untrusted",
         {finderPid, window, "", {}},
         false,
         Error::missingAccessibilityPermission,
         "missing-accessibility-permission"},
        {"pid 0", {0, window, "", {}}, true, Error::missingFinderProcess, "missing-finder-process"},
        {"negative pid", {-1, window, "", {}}, true, Error::missingFinderProcess, "missing-finder-process"},
        {"not Finder", {other, window, "", {}}, true, Error::missingFinderProcess, "missing-finder-process"},
        {"no window number", {finderPid, {}, "", {}}, true, Error::missingWindowID, "missing-window-id"},
        {"unknown window",
         {finderPid, 9999, "", {}},
         true,
         Error::windowNotFound,
         "ax-window-not-found targetCgWindowID=9999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.setTrusted(c.trusted);
        const std::string line = std::string("target-failed request=r1 reason=") + c.reason;
        const auto logged = platform.log.count(line);
        EXPECT_EQ(resolver.resolveFinderWindowContentsTarget(c.reference, "r1"), std::unexpected(c.error));
        EXPECT_EQ(platform.log.count(line), logged + 1);
    }
    EXPECT_EQ(localizedDescription(Error::windowNotFound).toStdString(),
              "Can\u2019t locate this Files window");
}

TEST_F(FinderResolverTest, OnlyWindowsThatCanShowAFolderAreTrackable) {
    struct Case {
        const char* name;
        std::string title;
        Rect frame;
        std::optional<std::string> subrole;
        bool minimized;
        bool trackable;
    };
    const std::vector<Case> cases{
        {"standard 40 x 40", "Docs", Rect(0, 0, 40, 40), "AXStandardWindow", false, true},
        {"standard 39 x 400", "Docs", Rect(0, 0, 39, 400), "AXStandardWindow", false, false},
        {"no subrole 80 x 40", "Docs", Rect(0, 0, 80, 40), {}, false, true},
        {"no subrole 79 x 40", "Docs", Rect(0, 0, 79, 40), {}, false, false},
        {"minimized dialog", "Docs", Rect(0, 0, 400, 300), "AXDialog", true, true},
        {"dialog on screen", "Docs", Rect(0, 0, 400, 300), "AXDialog", false, false},
        {"Finder's own name in capitals", " FINDER ", Rect(0, 0, 800, 600), "AXStandardWindow", false, false},
        {"Finder's Chinese name", "访达", Rect(0, 0, 800, 600), "AXStandardWindow", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimDesktop::WindowSpec desc;
        desc.owner = finderPid;
        desc.title = c.title;
        desc.frame = c.frame;
        desc.subrole = c.subrole;
        desc.minimized = c.minimized;
        desc.document = folder.string();
        const auto window = desktop.openWindow(desc);
        const auto target = resolve(window);
        EXPECT_EQ(target.has_value(), c.trackable);
        if (!c.trackable) {
            EXPECT_EQ(target.error(), Error::windowNotFound);
        }
        desktop.closeWindow(window);
    }
}

TEST_F(FinderResolverTest, UnreadableFinderGivesWindowNotFound) {
    const auto window = openFinderWindow(folder.string());
    failRead("AXWindows", platform::AXError::cannotComplete);

    EXPECT_EQ(resolve(window), std::unexpected(Error::windowNotFound));
    EXPECT_EQ(platform.log.count("ax-unread request=none"), 1u);
}

// ---- Finder's window list

TEST_F(FinderResolverTest, ParserKeepsUsableLinesAndTheFirstProblem) {
    const std::string dir = urlString(folder);
    struct Case {
        const char* name;
        std::string output;
        std::size_t windows;
        std::optional<std::string> firstError;
    };
    const std::vector<Case> cases{
        {"six fields", "Docs\t0\t25\t800\t625\t" + dir + "\n", 0, "bad-field-count"},
        {"left not a number", "Docs\tleft\t25\t800\t625\t" + dir + "\t\n", 0, "bad-bounds"},
        {"padded number", "Docs\t 0\t25\t800\t625\t" + dir + "\t\n", 0, "bad-bounds"},
        {"empty target", "Docs\t0\t25\t800\t625\t\turl:-1728;path:-1728;\n", 0, "url:-1728;path:-1728;"},
        {"empty target, no field errors", "Docs\t0\t25\t800\t625\t\t\n", 0, "invalid-target-url"},
        {"target is a file", "Docs\t0\t25\t800\t625\t" + urlString(file) + "\t\n", 0,
         "unsupported-target-url"},
        {"first failure wins", "A\t0\t0\t1\n\nB\tx\t0\t1\t1\t" + dir + "\t\nC\t0\t0\t1\t1\t" + dir + "\t\n",
         1, "bad-field-count"},
        {"no output", "", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parseFinderWindowListOutput(c.output);
        EXPECT_EQ(parsed.windows.size(), c.windows);
        EXPECT_EQ(static_cast<std::size_t>(parsed.validURLCount), c.windows);
        EXPECT_EQ(parsed.firstErrorSummary, c.firstError);
    }
    const auto blankLines = parseFinderWindowListOutput("\n\nA\t0\t0\t1\n\n");
    EXPECT_EQ(blankLines.rawLineCount, 1);
}

TEST_F(FinderResolverTest, ParsedWindowTakesItsFrameFromFindersBounds) {
    const auto parsed = parseFinderWindowListOutput("Docs\t0\t25\t800\t625\t" + urlString(folder) + "\t\n" +
                                                    "Home\t10.5\t0\t20\t30\t" + folder.string() + "\t\n");

    ASSERT_EQ(parsed.windows.size(), 2u);
    EXPECT_EQ(parsed.windows[0].name, "Docs");
    EXPECT_EQ(parsed.windows[0].cocoaFrame, Rect(0, 25, 800, 600));
    EXPECT_EQ(parsed.windows[0].url, fileURL(folder));
    EXPECT_EQ(parsed.windows[1].cocoaFrame, Rect(10.5, 0, 9.5, 30));
    EXPECT_EQ(parsed.rawLineCount, 2);
    EXPECT_EQ(parsed.firstErrorSummary, std::nullopt);
}

TEST_F(FinderResolverTest, TargetTextRules) {
    EXPECT_EQ(finderTargetURL(""), std::nullopt);
    EXPECT_EQ(finderTargetURL("Projects"), std::nullopt);
    EXPECT_EQ(finderTargetURL("file://%zz"), std::nullopt);
    EXPECT_EQ(finderTargetURL(folder.string()), fileURL(folder));
    EXPECT_EQ(validDirectoryURL(QUrl(QStringLiteral("https://example.com/"))), std::nullopt);
}

TEST_F(FinderResolverTest, AppleEventRouteFindsTheOneWindowWithTheNameAndFrame) {
    const auto other = platform.home / "Other";
    std::filesystem::create_directory(other);
    finder.setWindows({{"Projects", Rect(0, 25, 800, 600), urlString(folder)},
                       {"Projects", Rect(900, 25, 800, 600), urlString(other)},
                       {"Other", Rect(0, 25, 800, 600), {}, other.string()}});
    struct Case {
        const char* name;
        FinderWindowAppleEventsTarget target;
        std::optional<std::filesystem::path> folder;
    };
    const std::vector<Case> cases{
        {"exact", {"Projects", Rect(0, 25, 800, 600)}, folder},
        {"8 points off in each value", {"Projects", Rect(908, 17, 808, 592)}, other},
        {"8.5 points wider", {"Projects", Rect(0, 25, 808.5, 600)}, std::nullopt},
        {"POSIX path target", {"Other", Rect(0, 25, 800, 600)}, other},
        {"name differs in case", {"projects", Rect(0, 25, 800, 600)}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto url = resolver.matchFinderWindowViaAppleEvents(c.target);
        if (c.folder) {
            EXPECT_EQ(url, fileURL(*c.folder));
        } else {
            EXPECT_EQ(url, std::unexpected(Error::unsupportedWindow));
        }
    }
    EXPECT_GE(platform.log.count("ae-failed request=none reason=no-unique-match candidateCount=3"), 1u);
}

TEST_F(FinderResolverTest, UnusableLinesOfFindersAnswerAreSkippedAndSummarised) {
    finder.setOutput("bad line\nDocs\t0\t25\t800\t625\t" + urlString(folder) + "\t\n");

    EXPECT_EQ(resolver.matchFinderWindowViaAppleEvents({"Docs", Rect(0, 25, 800, 600)}, "q"),
              fileURL(folder));
    EXPECT_EQ(
        platform.log.count("ae-script-succeeded request=q rawLineCount=2 validURLCount=1 validWindowCount=1 "
                           "firstError=bad-field-count"),
        1u);
}

TEST_F(FinderResolverTest, TwoLookAlikeWindowsAreNotGuessedBetween) {
    finder.setWindows({{"Docs", Rect(0, 25, 800, 600), urlString(folder)},
                       {"Docs", Rect(4, 29, 800, 600), urlString(folder)}});

    EXPECT_EQ(resolver.matchFinderWindowViaAppleEvents({"Docs", Rect(2, 27, 800, 600)}),
              std::unexpected(Error::unsupportedWindow));
    EXPECT_EQ(platform.log.count("ae-match request=none candidateCount=2 matchCount=2 title=Docs"), 1u);
}

TEST_F(FinderResolverTest, ScriptFailuresEndInUnsupportedWindow) {
    finder.setWindows({{"Docs", Rect(0, 25, 800, 600), urlString(folder)}});
    const FinderWindowAppleEventsTarget target{"Docs", Rect(0, 25, 800, 600)};

    finder.setWindowListTimesOut(true);
    EXPECT_EQ(resolver.matchFinderWindowViaAppleEvents(target), std::unexpected(Error::unsupportedWindow));
    EXPECT_EQ(platform.log.count("ae-script-failed request=none error={NSAppleScriptErrorNumber = -1712"),
              1u);

    finder.setWindowListTimesOut(false);
    finder.setFinderRunning(false);
    EXPECT_EQ(resolver.matchFinderWindowViaAppleEvents(target), std::unexpected(Error::unsupportedWindow));

    // A window whose own reads time out is reported in its line and skipped; the others still match.
    finder.setFinderRunning(true);
    finder.setWindows({{"Gone", Rect(), {}, {}, true, false},
                       {"Slow", Rect(), {}, {}, false, true},
                       {"Docs", Rect(0, 25, 800, 600), urlString(folder)}});
    EXPECT_EQ(resolver.matchFinderWindowViaAppleEvents(target), fileURL(folder));
    EXPECT_EQ(
        platform.log.count("rawLineCount=3 validURLCount=1 validWindowCount=1 firstError=target:-1728;"), 1u);
}

TEST_F(FinderResolverTest, AccessibilityFallbackAndFindersListAgreeOnTheSameWindow) {
    const auto window = openFinderWindow({}, {}, "Projects", Rect(120, 80, 900, 640));
    finder.setWindows({{"Projects", Rect(120, 80, 900, 640), urlString(folder)}});

    const auto target = resolve(window);
    ASSERT_TRUE(target.has_value());
    const auto url =
        resolver.matchFinderWindowViaAppleEvents(std::get<FinderWindowAppleEventsTarget>(*target), "p");

    EXPECT_EQ(url, fileURL(folder));
    EXPECT_EQ(platform.log.count("ae-match-succeeded request=p path=" + folder.string()), 1u);
}

TEST(FinderWindowListScript, IsTheFortyNineLineFinderScript) {
    EXPECT_EQ(finderWindowListScript.size(), 1622u);
    EXPECT_EQ(std::ranges::count(finderWindowListScript, '\n'), 48);
    EXPECT_TRUE(
        finderWindowListScript.starts_with("tell application \"Finder\"\n  with timeout of 2 seconds\n"));
    EXPECT_TRUE(finderWindowListScript.ends_with("  end timeout\nend tell"));
}

} // namespace
} // namespace wrenfold::testing
