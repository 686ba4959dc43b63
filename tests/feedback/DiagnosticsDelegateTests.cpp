#include "app/AppDelegate.h"
#include "feedback/DebugConsoleWindow.h"
#include "feedback/DiagnosticEnvironment.h"
#include "feedback/DiagnosticReport.h"
#include "feedback/FeedbackAssembly.h"
#include "feedback/FeedbackEndpoint.h"
#include "feedback/WebsiteFeedbackSubmitter.h"
#include "folders/PinnedFolderStore.h"
#include "model/StripProjectionRegistry.h"
#include "panels/DiagnosticVisibilityRecorder.h"
#include "platform/Paths.h"
#include "platform/host/http/QtHttpClient.h"
#include "platform/sim/FixedDisplayPreferences.h"
#include "platform/sim/SimAppActivation.h"
#include "platform/sim/SimAppIcons.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimHotKeys.h"
#include "platform/sim/SimPointer.h"
#include "platform/sim/SimScenario.h"
#include "platform/sim/SimScreens.h"
#include "runtime/AppRuntime.h"
#include "stores/AppSettingsStore.h"
#include "strip/StripAssembly.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace wrenfold {
namespace {

std::string resource(const char* name) {
    QFile file(QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// The real delegate on the demo desktop, launched and settled on virtual time.
struct DemoDesktopTest : ::testing::Test {
    wrenfold::testing::TestPlatform platform;
    platform::SimDesktop desktop{platform.clock, platform.scheduler};
    platform::SimScenario::Run scenario;
    platform::SimHotKeys hotKeys;
    platform::SimAppActivation activation;
    std::shared_ptr<AppDelegate> delegate;

    platform::SimScreens screens{desktop.displays(), desktop.workspace()};
    platform::SimPointer pointer{{720, 450}};
    // The desktop's settings turn animations off and contrast up.
    platform::FixedDisplayPreferences displayPreferences{{.reduceMotion = true, .highContrast = true}};

    void SetUp() override { start(nullptr); }

    // With `panels`, the delegate builds the taskbar's panels on the simulated screens; with `icons`, the
    // applications have their own icons.
    void start(platform::HttpClient* http, bool panels = false, bool launch = true,
               const platform::AppIcons* icons = nullptr) {
        auto demo = platform::SimScenario::parse(resource(":/resources/scenarios/demo.json"));
        ASSERT_TRUE(demo.has_value());
        scenario = demo->apply(desktop, platform.scheduler);
        delegate = std::make_shared<AppDelegate>(
            AppDelegate::Services{.clock = platform.clock,
                                  .scheduler = platform.scheduler,
                                  .queues = platform.queues,
                                  .environment = platform.environment,
                                  .log = platform.log,
                                  .defaults = platform.defaults,
                                  .paths = platform.paths,
                                  .workspace = desktop.workspace(),
                                  .accessibility = desktop.accessibility(),
                                  .windowServer = desktop.windowServer(),
                                  .displays = desktop.displays(),
                                  .processes = desktop.processes(),
                                  .hotKeys = hotKeys,
                                  .activation = activation,
                                  .bundlePath = "/Applications/Wrenfold.app",
                                  .bundleIdentifier = std::string(platform::kBundleIdentifier),
                                  .session = {"1.0", "7", "Linux test"},
                                  .printLine = [](const std::string&) {},
                                  .quit = [] {},
                                  .screens = panels ? &screens : nullptr,
                                  .pointer = panels ? &pointer : nullptr,
                                  .httpClient = http,
                                  .appIcons = icons,
                                  .hardwareModel = "Ostrel Bench 7",
                                  .displayPreferences = &displayPreferences});
        if (launch) {
            delegate->finishLaunching();
            run(5.0);
        }
    }

    void run(platform::TimeInterval seconds) { platform.run(seconds); }

    std::optional<std::string> collect(bool includeTitles) {
        std::optional<std::string> text;
        int calls = 0;
        delegate->feedback().collectDiagnostics()(includeTitles, [&](std::string report) {
            text = std::move(report);
            ++calls;
        });
        platform.settle();
        EXPECT_LE(calls, 1);
        return text;
    }
};

TEST_F(DemoDesktopTest, TheReportOfTheDemoDesktopIsTheGoldenText) {
    ASSERT_TRUE(delegate->runtime().isStarted());
    const auto report = collect(false);
    ASSERT_TRUE(report.has_value());
    const std::string golden = resource(":/tests/feedback/golden/demo-report.txt");
    if (*report != golden) {
        // For review and for updating the golden file.
        std::ofstream("demo-report.actual.txt", std::ios::binary) << *report;
    }
    EXPECT_EQ(*report, golden) << "the report was written to demo-report.actual.txt in the test's folder";

    // The sections stand in order, and nothing of the user's home folder shows.
    std::size_t at = 0;
    for (const char* heading :
         {"## A. Basic\n", "## B. Permissions\n", "## C. Settings\n", "## D. Taskbar state\n",
          "## E. Strip entries\n", "## F. Window inventory\n", "## Differences\n", "## G. Recent issues\n"}) {
        at = report->find(heading, at);
        ASSERT_NE(at, std::string::npos) << heading;
    }
    EXPECT_EQ(report->find(platform.paths.home().string()), std::string::npos);
}

TEST_F(DemoDesktopTest, TitlesAppearOnlyWhenIncluded) {
    const auto without = collect(false);
    const auto with = collect(true);
    ASSERT_TRUE(without && with);
    EXPECT_EQ(without->find("title: Downloads"), std::string::npos);
    EXPECT_NE(without->find("title: <9 chars>"), std::string::npos);
    EXPECT_NE(with->find("title: Downloads titleRules"), std::string::npos);
}

TEST_F(DemoDesktopTest, StripSurfacesPlaceSeatsAndShowDuplicates) {
    const auto& snapshot = delegate->runtime().snapshot();
    const auto items = StripItem::makeItems(snapshot.windows, snapshot.orderedWindowIDs);
    ASSERT_GE(items.size(), 2u);
    // Surface "a" shows the first chip twice; surface "b" shows it once and absorbs the second into
    // messaging.
    StripProjection a;
    a.entries = {StripEntry::window(items[0]), StripEntry::divider("d"), StripEntry::window(items[0]),
                 StripEntry::keptApp("com.example.not-running"), StripEntry::trash()};
    StripProjection b;
    b.entries = {StripEntry::window(items[0])};
    b.messagingAbsorbedIDs = {items[1].id};
    auto& registry = StripProjectionRegistry::shared();
    registry.record(a, "DISPLAY-A", "a");
    registry.record(b, std::nullopt, "b");
    const auto report = collect(false);
    registry.removeRecord("a");
    registry.removeRecord("b");
    ASSERT_TRUE(report.has_value());

    const std::string first = items[0].id;
    const std::string cg = std::to_string(*items[0].windowNumber);
    EXPECT_NE(report->find("unit=a display=DISPLAY-A\nunit=a position=0000 kind=window"), std::string::npos);
    EXPECT_NE(report->find("unit=b display=?"), std::string::npos);
    EXPECT_NE(report->find("unit=a position=0002 kind=window bundle=" + items[0].bundleIdentifier->str() +
                           " token=" + first + " cgID=" + cg + " min=0"),
              std::string::npos);
    // The seat is placed where it stands on each surface, and its window twice on one surface is one
    // duplicate.
    EXPECT_NE(report->find("token=" + first + " active=" + cg), std::string::npos);
    EXPECT_NE(report->find(" E=a:0,a:2,b:0 "), std::string::npos);
    // A kept chip whose application is not running, and the Trash, belong to no application.
    EXPECT_NE(
        report->find("unit=a position=0003 kind=keptApp bundle=com.example.not-running token=? cgID=? min=?"),
        std::string::npos);
    EXPECT_NE(report->find("unit=a position=0004 kind=trash"), std::string::npos);
    EXPECT_EQ(report->find("position=0001"), std::string::npos);
    EXPECT_NE(report->find("E duplicate cgID=" + cg + ": " + first + " everSeenVisible="), std::string::npos);
    EXPECT_NE(report->find("messagingAbsorbed=true"), std::string::npos);
}

TEST_F(DemoDesktopTest, ACollectionAfterTheDelegateIsGoneDoesNothing) {
    const auto collectDiagnostics = delegate->feedback().collectDiagnostics();
    delegate.reset();
    bool called = false;
    collectDiagnostics(false, [&](std::string) { called = true; });
    platform.settle();
    EXPECT_FALSE(called);
}

// The report gives the language the interface shows, as the user chose it.
struct GermanDemoDesktopTest : DemoDesktopTest {
    void SetUp() override {
        platform.defaults.set("AppleLanguages",
                              platform::PropertyArray{platform::PropertyValue(std::string("de"))});
        start(nullptr);
    }
};

TEST_F(GermanDemoDesktopTest, TheReportGivesTheInterfacesLanguage) {
    const auto report = collect(false);
    ASSERT_TRUE(report.has_value());
    EXPECT_NE(report->find("language: de\n"), std::string::npos);
}

TEST_F(DemoDesktopTest, TheDebugConsoleIsOneWindowOverTheLiveRuntime) {
    delegate->feedback().showDebugConsole();
    auto* console = delegate->feedback().debugWindow();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->windowTitle(), QStringLiteral("任务条调试台"));
    EXPECT_EQ(console->size(), QSize(DebugConsoleWindow::kWidth, DebugConsoleWindow::kHeight));
    EXPECT_TRUE(console->isVisible());
    EXPECT_EQ(static_cast<std::size_t>(console->content().trackedCount),
              StripItem::makeItems(delegate->runtime().snapshot().windows,
                                   delegate->runtime().snapshot().orderedWindowIDs)
                  .size());
    EXPECT_GT(console->content().trackedCount, 0);
    EXPECT_TRUE(console->content().hasRequiredPermissions);

    // Closing only orders it out; the next request brings back the same window.
    console->close();
    delegate->feedback().showDebugConsole();
    EXPECT_EQ(delegate->feedback().debugWindow(), console);
    EXPECT_TRUE(console->isVisible());
}

TEST_F(DemoDesktopTest, TheDebugConsoleDrawsTheLiveWindowListAndSendsIntents) {
    delegate->feedback().showDebugConsole();
    auto* console = delegate->feedback().debugWindow();
    const QImage image = console->grab().toImage();
    if (const char* out = std::getenv("WRENFOLD_CONSOLE_PNG")) {
        image.save(QString::fromUtf8(out));
    }
    // The dark gradient at both ends of the window.
    const auto near = [](QColor actual, double r, double g, double b) {
        return std::abs(actual.redF() - r) < 0.03 && std::abs(actual.greenF() - g) < 0.03 &&
               std::abs(actual.blueF() - b) < 0.03;
    };
    EXPECT_TRUE(near(image.pixelColor(1, 1), 0.09, 0.12, 0.16))
        << image.pixelColor(1, 1).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(image.width() - 2, image.height() - 2), 0.14, 0.17, 0.20));

    // One card per item, left to right along the bottom section, each inside the window.
    const auto& frames = console->cardFrames();
    ASSERT_GE(frames.size(), 3u);
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        EXPECT_LT(frames[i].card.right(), frames[i + 1].card.left() + 1);
    }
    EXPECT_GT(frames.front().card.top(), DebugConsoleWindow::kHeight / 2.0);
    EXPECT_EQ(frames.front().card.left(), 40.0);

    // A click on a card's minimize button minimizes its window through the runtime.
    const auto card = std::ranges::find_if(frames, [](const auto& f) {
        return std::ranges::any_of(f.buttons,
                                   [](const auto& b) { return b.first == UserIntentAction::minimize; });
    });
    ASSERT_NE(card, frames.end());
    const auto button = std::ranges::find_if(
        card->buttons, [](const auto& b) { return b.first == UserIntentAction::minimize; });
    const std::string id = card->itemID;
    console->clickAt(button->second.center());
    run(2.0);
    const auto& windows = delegate->runtime().snapshot().windows;
    const auto minimized = std::ranges::any_of(windows, [&](const auto& entry) {
        return entry.second.groupID == id && entry.second.status == WindowStatus::minimized;
    });
    EXPECT_TRUE(minimized) << id;
}

struct DemoDesktopBeforeLaunchTest : DemoDesktopTest {
    void SetUp() override { start(nullptr, false, false); }
};

TEST_F(DemoDesktopBeforeLaunchTest, AConsoleOpenedBeforeTheRuntimeStartsShowsItsNotices) {
    EXPECT_FALSE(delegate->hasRuntime());
    delegate->feedback().showDebugConsole();
    EXPECT_TRUE(delegate->hasRuntime());
    EXPECT_FALSE(delegate->runtime().isStarted());
    const auto* console = delegate->feedback().debugWindow();
    const auto& content = console->content();
    EXPECT_TRUE(content.cards.empty());
    EXPECT_FALSE(content.hasRequiredPermissions);
    EXPECT_EQ(content.observationStatusText, "正在启动");
    const QImage image = const_cast<DebugConsoleWindow*>(console)->grab().toImage();
    if (const char* out = std::getenv("WRENFOLD_EMPTY_CONSOLE_PNG")) {
        image.save(QString::fromUtf8(out));
    }
    // The yellow permission notice under the stats row.
    const QColor notice = image.pixelColor(30, 205);
    EXPECT_GT(notice.redF(), notice.blueF() + 0.05) << notice.name().toStdString();
    EXPECT_TRUE(console->cardFrames().empty());
}

struct DemoDesktopWithPanelsTest : DemoDesktopTest {
    void SetUp() override { start(nullptr, true); }
};

struct DemoDesktopWithIconsTest : DemoDesktopTest {
    platform::SimAppIcons icons{&desktop.workspace()};
    void SetUp() override { start(nullptr, false, true, &icons); }
};

// Each card shows the icon the strip shows for the same application: a point of the icon's own colour (left
// of the initial drawn on it) is the strip's.
TEST_F(DemoDesktopWithIconsTest, TheDebugConsoleShowsTheStripsIcons) {
    delegate->feedback().showDebugConsole();
    auto* console = delegate->feedback().debugWindow();
    const QImage image = console->grab().toImage();
    const auto stripIcons = delegate->strips().chipIcons();
    std::set<QRgb> colours;
    for (const auto& frame : console->cardFrames()) {
        const auto& cards = console->content().cards;
        const auto card = std::ranges::find(cards, frame.itemID, [](const auto& c) { return c.item.id; });
        ASSERT_NE(card, cards.end());
        // The icon's 28-point square, as the card lays it out.
        const QPointF icon =
            card->expanded ? frame.card.topLeft() + QPointF(14, 14) : frame.card.center() - QPointF(14, 14);
        const QColor shown = image.pixelColor((icon + QPointF(5, 14)).toPoint());
        const QImage strip = stripIcons(card->iconKey, 14);
        ASSERT_FALSE(strip.isNull()) << card->iconKey;
        const QColor expected = strip.pixelColor(strip.width() * 5 / 28, strip.height() / 2);
        EXPECT_NEAR(shown.redF(), expected.redF(), 0.06) << card->iconKey;
        EXPECT_NEAR(shown.greenF(), expected.greenF(), 0.06) << card->iconKey;
        EXPECT_NEAR(shown.blueF(), expected.blueF(), 0.06) << card->iconKey;
        colours.insert(expected.rgb());
    }
    // The applications' own icons, not one generic square.
    EXPECT_GE(colours.size(), 2u);
}

TEST_F(DemoDesktopWithPanelsTest, TheTaskbarUnitsAreInTheReport) {
    ASSERT_NE(delegate->panelCoordinator(), nullptr);
    const auto units = delegate->feedback().diagnosticUnits();
    ASSERT_FALSE(units.empty());
    const auto report = collect(false);
    ASSERT_TRUE(report.has_value());
    for (const auto& unit : units) {
        EXPECT_NE(report->find("\n" + diagnosticUnitLine(unit) + "\n"), std::string::npos) << unit.surfaceID;
    }
    EXPECT_NE(report->find("main=true visible=true reasons=[] fullscreen="), std::string::npos) << *report;
}

// The report counts the pinned folders, states the file manager's automation (the freedesktop Trash needs no
// consent) and lists the units' recorded visibility flips, oldest first.
TEST_F(DemoDesktopWithPanelsTest, TheReportCountsPinnedFoldersAndListsTheVisibilityChanges) {
    const auto folder = platform.paths.home() / "Projects";
    std::filesystem::create_directories(folder);
    delegate->pinnedFolderStore().append(folder.string());
    // Auto-hide with the pointer away from the edge hides the strip: one recorded flip.
    delegate->settingsStore().setEdgeAutoHideDelay(0.5);
    run(3.0);
    const auto* recorder = delegate->visibilityRecorder();
    ASSERT_NE(recorder, nullptr);
    ASSERT_FALSE(recorder->history().changes.empty());
    const auto report = collect(false);
    ASSERT_TRUE(report.has_value());
    const auto pinned = delegate->pinnedFolderStore().folderPaths().size();
    EXPECT_GE(pinned, 1u);
    EXPECT_NE(report->find(" pinnedFolders=" + std::to_string(pinned) + "\n"), std::string::npos) << *report;
    EXPECT_NE(report->find("\nfinderAutomation=0 (read-only)\n"), std::string::npos) << *report;
    EXPECT_NE(report->find("Recent visibility changes (last 40):\n" +
                           diagnosticVisibilityChangeLine(recorder->history().changes.front()) + "\n"),
              std::string::npos)
        << *report;
}

TEST(DiagnosticVisibilityChangeLineTest, ListsTheFlipWithItsReasonsInStoredOrder) {
    const DiagnosticVisibilityChange change{.at = {1765843200.5},
                                            .unit = "strip-1",
                                            .screen = "UUID-1",
                                            .visible = false,
                                            .reasons = {"fullscreen", "edgeAutoHide"},
                                            .source = "space"};
    EXPECT_EQ(diagnosticVisibilityChangeLine(change),
              "  at=1765843200.5 unit=strip-1 screen=UUID-1 visible=false "
              "reasons=[\"fullscreen\", \"edgeAutoHide\"] source=space");
}

TEST(DiagnosticUnitLineTest, ReasonsSortedAndUnknownsMarked) {
    DiagnosticUnit unit{.surfaceID = "strip-1",
                        .screen = DiagnosticUnit::Screen{"UUID-1", platform::Rect(0, 0, 1512.9, 982), true},
                        .visible = false,
                        .hideReasons = {"fullscreen", "edgeAutoHide"},
                        .fullscreenVerdict = true,
                        .fullscreenSource = "space"};
    EXPECT_EQ(diagnosticUnitLine(unit),
              "unit=strip-1 screen=UUID-1 1512x982 main=true visible=false "
              "reasons=[\"edgeAutoHide\", \"fullscreen\"] fullscreen=1 source=space");
    unit.screen.reset();
    unit.fullscreenVerdict.reset();
    unit.fullscreenSource.reset();
    unit.hideReasons.clear();
    EXPECT_EQ(diagnosticUnitLine(unit),
              "unit=strip-1 screen=? ? visible=false reasons=[] fullscreen=? source=?");
}

struct DemoDesktopWithHttpTest : DemoDesktopTest {
    platform::QtHttpClient http;
    void SetUp() override { start(&http); }
};

TEST_F(DemoDesktopWithHttpTest, TheDelegateKeepsOneSenderOverItsHTTPClient) {
    auto* sender = delegate->feedback().feedbackSubmitter();
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(delegate->feedback().feedbackSubmitter(), sender);
    // The address comes from the settings, and an unset one is the HTTPS default.
    EXPECT_EQ(dynamic_cast<WebsiteFeedbackSubmitter*>(sender)->endpoint(), FeedbackEndpoint::kDefaultAddress);
}

TEST_F(DemoDesktopTest, WithoutAnHTTPClientFeedbackIsOffAndSaysSo) {
    EXPECT_EQ(delegate->feedback().feedbackSubmitter(), nullptr);
    EXPECT_EQ(delegate->feedback().feedbackSubmitter(), nullptr);
    EXPECT_EQ(platform.log.lines("feedback").size(), 1u);
}

} // namespace
} // namespace wrenfold
