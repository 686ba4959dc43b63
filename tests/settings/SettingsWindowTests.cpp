#include "SettingsFixture.h"

#include "appearance/AppAppearance.h"
#include "diagnostics/IssueLogEntry.h"
#include "platform/ui/OffscreenRenderer.h"
#include "platform/ui/UiFont.h"
#include "settings/AppearanceModeCards.h"
#include "settings/FeedbackTabView.h"
#include "settings/GeneralTabView.h"
#include "settings/HotKeyRecorderView.h"
#include "settings/SettingsContentView.h"
#include "settings/SettingsSwitch.h"
#include "settings/SettingsWindow.h"
#include "settings/SettingsWindowController.h"
#include "settings/SettingsWindowFrame.h"
#include "stores/ShortcutText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>

namespace wrenfold::testing {
namespace {

using platform::Rect;

struct SettingsWindowTest : SettingsFixture {
    std::unique_ptr<SettingsWindowController> controller;

    void SetUp() override {
        // A main screen and a larger one to its right, each less a menu bar of 25 points.
        screens.list = {{"MAIN", "Built-in", Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875), 0},
                        {"SIDE", "Studio", Rect(1440, 0, 1920, 1080), Rect(1440, 0, 1920, 1055), 0}};
        pointer.warpTo({2000, 500});
        controller = std::make_unique<SettingsWindowController>(
            services, store, coordinator, [this] { ++welcomeGuides; }, collect);
    }
    void TearDown() override {
        controller.reset();
        applyAppearanceMode(AppearanceMode::system);
    }

    SettingsWindowContent& content() { return *controller->content(); }

    template <class View> View& tabView() {
        auto* view = dynamic_cast<View*>(controller->contentView()->tabView());
        EXPECT_NE(view, nullptr);
        return *view;
    }
};

void sendKey(QWidget& widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(type, key, modifiers);
    QCoreApplication::sendEvent(&widget, &event);
}

TEST_F(SettingsWindowTest, TheFirstShowCentresTheWindowOnTheScreenUnderThePointer) {
    controller->show();
    auto* window = controller->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->width(), 560);
    EXPECT_EQ(window->windowTitle().toStdString(), "General");
    EXPECT_TRUE(window->tabAction(SettingsTab::general).isChecked());
    const auto frame = *controller->windowFrame();
    EXPECT_NEAR(frame.midX(), 1440 + 960, 1);
    EXPECT_NEAR(frame.midY(), 527.5, 1);
    // The window is as tall as the General tab needs, within the screen.
    EXPECT_GT(frame.height(), 160);
    EXPECT_LT(frame.height(), 1055 - 80);
}

TEST_F(SettingsWindowTest, AScreenWithoutAreaNeverShrinksTheWindowWhichGoesToARealScreen) {
    // The main screen reported as 0 × 0 while displays are reconfigured, with the pointer on it.
    screens.list = {{"MAIN", "Built-in", Rect(0, 0, 0, 0), Rect(0, 0, 0, 0), 0},
                    {"SIDE", "Studio", Rect(1440, 0, 1920, 1080), Rect(1440, 0, 1920, 1055), 0}};
    pointer.warpTo({0, 0});
    controller->show();
    const auto frame = *controller->windowFrame();
    EXPECT_GE(frame.height(),
              SettingsWindowFrame::kMinimumContentHeight + controller->window()->toolbarHeight());
    EXPECT_GE(frame.width(), 560);
    EXPECT_TRUE(Rect(1440, 0, 1920, 1055).intersection(frame) == frame) << "wholly on the real screen";
}

// On a short work area the Feedback tab with its diagnostics stays inside it and scrolls instead.
TEST_F(SettingsWindowTest, TheFeedbackTabWithDiagnosticsFitsTheWorkAreaAndScrolls) {
    screens.list = {{"MAIN", "Built-in", Rect(0, 0, 1024, 440), Rect(0, 0, 1024, 400), 0}};
    pointer.warpTo({500, 200});
    controller->show();
    controller->selectTab(SettingsTab::feedback);
    content().setIncludesDiagnostics(true);
    platform.settle();
    const auto frame = *controller->windowFrame();
    EXPECT_LE(frame.height(), 400);
    EXPECT_TRUE(Rect(0, 0, 1024, 400).intersection(frame) == frame);
    auto* scroll = controller->window()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_NE(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the tab is taller than the window and scrolls";
}

// With a taskbar along the bottom of the screen, the window grown from its top edge by the diagnostics it
// attaches is moved up rather than reaching under the taskbar.
TEST_F(SettingsWindowTest, AWindowGrownFromItsTopStaysAboveATaskbarAtTheBottom) {
    const Rect workArea(0, 94, 1600, 906);
    screens.list = {{"MAIN", "Built-in", Rect(0, 0, 1600, 1000), workArea, 0}};
    pointer.warpTo({800, 500});
    controller->show();
    const double before = controller->windowFrame()->height();
    controller->selectTab(SettingsTab::feedback);
    content().setIncludesDiagnostics(true);
    platform.settle();
    const auto frame = *controller->windowFrame();
    ASSERT_GT(frame.height(), before + 100) << "the diagnostics make the window taller";
    EXPECT_TRUE(workArea.intersection(frame) == frame)
        << frame.minY() << "…" << frame.maxY() << " against the work area's " << workArea.minY();
}

TEST_F(SettingsWindowTest, ClosingDropsTheContentAndReopeningRestoresFrameTabAndDraft) {
    controller->show();
    controller->selectTab(SettingsTab::feedback);
    EXPECT_EQ(controller->window()->windowTitle().toStdString(), "Feedback");
    tabView<FeedbackTabView>().messageEditor().setPlainText(QStringLiteral("Half a thought"));
    controller->feedbackDraft().setIncludesDiagnostics(true);
    auto* firstSession = controller->diagnosticsSession();
    // Moved by the user.
    controller->window()->move(100, 60);
    const auto frame = *controller->windowFrame();

    controller->window()->close();
    EXPECT_EQ(controller->diagnosticsSession(), nullptr);
    EXPECT_EQ(controller->content(), nullptr);

    const auto collectedBefore = collections.size();
    pointer.warpTo({100, 100});
    controller->show();
    EXPECT_EQ(controller->windowFrame()->origin.x, frame.origin.x);
    EXPECT_NEAR(controller->windowFrame()->maxY(), frame.maxY(), 1);
    EXPECT_EQ(controller->tabState().selected(), SettingsTab::feedback);
    EXPECT_EQ(tabView<FeedbackTabView>().messageEditor().toPlainText().toStdString(), "Half a thought");
    EXPECT_NE(controller->diagnosticsSession(), nullptr);
    (void)firstSession;
    // The draft includes diagnostics, so the new session collects at once.
    EXPECT_EQ(collections.size(), collectedBefore + 1);
    EXPECT_TRUE(controller->diagnosticsSession()->isCollecting());
}

TEST_F(SettingsWindowTest, TheToolbarSelectsTabsAndTheDiagnosticsTabCollects) {
    controller->show();
    controller->window()->tabAction(SettingsTab::diagnostics).trigger();
    EXPECT_EQ(controller->tabState().selected(), SettingsTab::diagnostics);
    EXPECT_EQ(controller->window()->windowTitle().toStdString(), "Diagnostics");
    EXPECT_EQ(controller->contentView()->shownTab(), SettingsTab::diagnostics);
    ASSERT_EQ(collections.size(), 1u);
    collections[0].second("REPORT");
    EXPECT_EQ(controller->diagnosticsSession()->report(), "REPORT");
}

TEST_F(SettingsWindowTest, TheGeneralTabsControlsReachTheStore) {
    controller->show();
    auto& general = tabView<GeneralTabView>();
    general.frontWindowBarSwitch().click();
    EXPECT_TRUE(store.frontWindowBar());
    EXPECT_FALSE(general.resetShortcutButton().isVisibleTo(&general));
    general.setupGuideButton().click();
    EXPECT_EQ(welcomeGuides, 1);
    // A card press sets the appearance.
    general.appearanceCards().onSelect(AppearanceMode::dark);
    EXPECT_EQ(store.appearanceMode(), AppearanceMode::dark);
    // The help popover opens under its button; closing it clears the state.
    general.scrollReverserHelpButton().click();
    ASSERT_NE(general.helpPopover(), nullptr);
    EXPECT_TRUE(content().generalTab().showsScrollReverserHelp);
    general.helpPopover()->close();
    QApplication::processEvents();
    EXPECT_EQ(general.helpPopover(), nullptr);
    EXPECT_FALSE(content().generalTab().showsScrollReverserHelp);
    // A language change shows the restart alert, window-modal.
    general.languageMenu().setCurrentIndex(3);
    Q_EMIT general.languageMenu().activated(3);
    auto* box = controller->contentView()->alertBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), "The language change takes effect after Corvelle restarts.");
    EXPECT_EQ(box->buttons().size(), 2);
    box->defaultButton()->click();
    EXPECT_EQ(relaunches, 1);
    EXPECT_FALSE(controller->content()->presentedAlert().has_value());
}

TEST_F(SettingsWindowTest, AClickInTheGeneralTabRecordsANewShortcutAndASecondClickStops) {
    coordinator.hotKeyRegistrar = [](const GlobalHotKeyShortcut&) {
        return GlobalHotKeyMonitor::RegistrationStatus{
            GlobalHotKeyMonitor::RegistrationStatus::Kind::registered, 0};
    };
    controller->show();
    auto& recorder = tabView<GeneralTabView>().recorder();
    const std::string before = recorder.labelText().toStdString();

    // The click gives the field focus as it arrives; it records, and a second click stops.
    QTest::mouseClick(&recorder, Qt::LeftButton);
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_EQ(recorder.labelText().toStdString(), "Press new shortcut…");
    QTest::mouseClick(&recorder, Qt::LeftButton);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(recorder.labelText().toStdString(), before);

    QTest::mouseClick(&recorder, Qt::LeftButton);
    QTest::keyClick(&recorder, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(recorder.isRecording());
    ASSERT_TRUE(store.edgeToggleShortcut().has_value());
    EXPECT_EQ(store.edgeToggleShortcut()->keyCode, 40u);
    EXPECT_EQ(recorder.labelText().toStdString(), "Ctrl+Shift+K");
    EXPECT_EQ(shortcuttext::fromGlyphs(store.edgeToggleShortcut()->glyphs), "Ctrl+Shift+K");
}

TEST_F(SettingsWindowTest, TheRecorderShowsHeldModifiersAndReportsTheKey) {
    controller->show();
    std::vector<StoredHotKeyShortcut> recorded;
    int refused = 0;
    HotKeyRecorderView recorder;
    recorder.setIdleGlyphs("⌥⇧⌘D");
    recorder.onRecord = [&](StoredHotKeyShortcut shortcut) { recorded.push_back(shortcut); };
    recorder.onRejectKey = [&] { ++refused; };
    const auto startRecording = [&] { QTest::mouseClick(&recorder, Qt::LeftButton); };

    startRecording();
    EXPECT_EQ(recorder.labelText().toStdString(), "Press new shortcut…");
    // It holds the keyboard while it records: a combination another program has taken for itself comes here
    // too, as every key does, and not to that program.
    EXPECT_EQ(QWidget::keyboardGrabber(), &recorder);
    // The field is wide enough for its texts, whole: the prompt and a long shortcut.
    const QFontMetrics metrics(platform::ui::UiFont::font(13));
    EXPECT_LE(metrics.horizontalAdvance(recorder.labelText()), recorder.width() - 12);
    recorder.setIdleGlyphs("Ctrl+Alt+Shift+Super+PageDown");
    EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("Ctrl+Alt+Shift+Super+PageDown")),
              recorder.width() - 12);
    recorder.setIdleGlyphs("⌥⇧⌘D");
    // Events of a modifier key carry the state before them, as the window system sends them.
    sendKey(recorder, QEvent::KeyPress, Qt::Key_Alt, Qt::ControlModifier);
    EXPECT_EQ(recorder.labelText().toStdString(), "Ctrl+Alt+");
    sendKey(recorder, QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier | Qt::ControlModifier);
    EXPECT_EQ(recorder.labelText().toStdString(), "Ctrl+");
    sendKey(recorder, QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(recorder.labelText().toStdString(), "Press new shortcut…");
    // Escape: nothing reported, the old glyphs come back.
    sendKey(recorder, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(recorder.labelText().toStdString(), "⌥⇧⌘D");
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);

    startRecording();
    sendKey(recorder, QEvent::KeyPress, Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (StoredHotKeyShortcut{2, 2816, "⌥⇧⌘D"}));
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr) << "let go with the key it recorded";
    startRecording();
    sendKey(recorder, QEvent::KeyPress, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(recorded.size(), 1u);

    // While recording, the application's shortcuts do not see the keys.
    startRecording();
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_Q, Qt::ControlModifier);
    QCoreApplication::sendEvent(&recorder, &shortcut);
    EXPECT_TRUE(shortcut.isAccepted());
}

// Renders every tab in light and dark to $WRENFOLD_RENDER_DIR (when set) for a look, and checks that the
// window follows the appearance.
TEST_F(SettingsWindowTest, EveryTabRendersInLightAndDark) {
    const char* directory = std::getenv("WRENFOLD_RENDER_DIR");
    // A draft with attachments and a report, and a noticed issue, so every part shows.
    controller->feedbackDraft().setAttachments(
        {{"1", "/tmp/Screen Shot 2026-12-12 at 10.41.07.png", "Screen Shot 2026-12-12 at 10.41.07.png",
          2'400'000, "image/png"},
         {"2", "/tmp/clip.mov", "clip.mov", 800, "video/quicktime"}});
    controller->feedbackDraft().setIncludesDiagnostics(true);
    controller->show();
    collections.back().second("Corvelle diagnostics\nscreens: 2\nwindows: 3 (titles hidden)");

    for (const auto mode : {AppearanceMode::light, AppearanceMode::dark}) {
        applyAppearanceMode(mode);
        for (const auto tab : kSettingsTabs) {
            controller->selectTab(tab);
            // Selecting the tab reads the (absent) issue log; the rows come after.
            if (tab == SettingsTab::diagnostics) {
                controller->diagnosticsSession()->setIssueRows({IssueLogEntry{
                    platform::Date{1773065100}, IssueKind::phantomHealed, "com.example.mail", 3, {}}});
                controller->diagnosticsSession()->setIssuesExpanded(true);
            }
            QApplication::processEvents();
            auto* window = controller->window();
            const QImage image = platform::ui::OffscreenRenderer::render(*window);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.width(), 560);
            // The background just below the toolbar, at the left margin.
            const QColor background = image.pixelColor(4, window->toolbarHeight() + 4);
            if (mode == AppearanceMode::dark)
                EXPECT_LT(background.lightness(), 90) << SettingsTabs::title(tab);
            else
                EXPECT_GT(background.lightness(), 180) << SettingsTabs::title(tab);
            if (directory) {
                const auto name =
                    QStringLiteral("%1/settings-%2-%3.png")
                        .arg(QString::fromUtf8(directory),
                             QString::fromUtf8(kSettingsTabRawValues.rawValue(tab).data()),
                             mode == AppearanceMode::dark ? QStringLiteral("dark") : QStringLiteral("light"));
                ASSERT_TRUE(platform::ui::OffscreenRenderer::writePng(image, name).has_value());
            }
        }
    }
}

} // namespace
} // namespace wrenfold::testing
