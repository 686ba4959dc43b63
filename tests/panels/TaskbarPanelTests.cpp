#include "panels/TaskbarPanel.h"

#include "platform/sim/RecordingPanelWindowRoles.h"
#include "support/PanelCuts.h"

#include <QCoreApplication>
#include <QPainter>

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

// Draws one rectangle of the given opacity on a transparent background.
class Blob final : public QWidget {
public:
    QRect drawn;
    int alpha = 255;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(drawn, QColor(40, 40, 40, alpha));
    }
};

struct TaskbarPanelCutTest : ::testing::Test {
    platform::RecordingPanelWindowRoles roles;
    TaskbarPanel panel{TaskbarPanel::Kind::plain, QStringLiteral("cut"), TaskbarPanel::Role::popupMenu,
                       &roles};
    Blob* blob = new Blob;

    void SetUp() override {
        roles.setShowsTranslucency(false);
        panel.setFrame(platform::Rect(100, 100, 120, 80), 900);
        panel.setContent(blob);
    }
    // The pixels the window shows; none while it shows whole.
    std::optional<QRegion> shown() const { return testing::shownRegion(roles, panel.windowNumber()); }
};

TEST_F(TaskbarPanelCutTest, APanelShowsOnlyWhatItsContentDrawsOpaque) {
    struct Case {
        const char* what;
        QRect drawn;
        int alpha;
        QRegion expected;
    };
    const Case cases[] = {
        {"opaque middle", QRect(20, 20, 80, 40), 255, QRegion(20, 20, 80, 40)},
        {"grown beyond the last cut", QRect(10, 10, 100, 60), 255, QRegion(10, 10, 100, 60)},
        {"shrunk", QRect(30, 30, 10, 10), 255, QRegion(30, 30, 10, 10)},
        // A window shown with nothing shown would never be painted: one pixel stays until it is.
        {"too faint to keep", QRect(10, 10, 100, 60), 30, QRegion(0, 0, 1, 1)},
        // A run that starts and ends off the sixteen-pixel blocks the rows are read in.
        {"just opaque enough", QRect(3, 5, 37, 9), 64, QRegion(3, 5, 37, 9)},
        {"just too faint", QRect(3, 5, 37, 9), 63, QRegion(0, 0, 1, 1)},
        {"nothing", QRect(), 255, QRegion(0, 0, 1, 1)},
        {"again after nothing", QRect(20, 20, 80, 40), 255, QRegion(20, 20, 80, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        blob->drawn = c.drawn;
        blob->alpha = c.alpha;
        panel.orderFront();
        EXPECT_EQ(shown(), c.expected);
        panel.orderOut();
    }
}

// A panel that asks for the compositor's blur asks for it over its whole window once shown and again at each
// new size; it stops asking when told, and nothing is asked where the compositor offers no blur.
TEST_F(TaskbarPanelCutTest, APanelBlursBehindItsWholeWindowWhereTheCompositorOffersIt) {
    roles.setBlurs(true);
    panel.setBlursBehind(true);
    const auto window = [&] { return static_cast<platform::WindowNumber>(panel.winId()); };
    EXPECT_EQ(roles.blurArea(window()), std::nullopt); // not yet shown
    panel.orderFront();
    EXPECT_EQ(roles.blurArea(window()), platform::Rect(0, 0, 120, 80));
    panel.setFrame(platform::Rect(100, 100, 200, 60), 900);
    EXPECT_EQ(roles.blurArea(window()), platform::Rect(0, 0, 200, 60));
    panel.setBlursBehind(false);
    EXPECT_EQ(roles.blurArea(window()), std::nullopt);
    roles.setBlurs(false);
    panel.setBlursBehind(true);
    EXPECT_EQ(roles.blurArea(window()), std::nullopt);
}

TEST_F(TaskbarPanelCutTest, APanelIsCutBeforeItIsFirstShownAndWholeWhereTranslucencyShows) {
    blob->drawn = QRect(20, 20, 80, 40);
    panel.orderFront();
    EXPECT_EQ(shown(), QRegion(20, 20, 80, 40));

    roles.setShowsTranslucency(true);
    panel.followTranslucency();
    EXPECT_EQ(shown(), std::nullopt);
    panel.orderOut();
    panel.orderFront();
    EXPECT_EQ(shown(), std::nullopt);
}

TEST_F(TaskbarPanelCutTest, APanelResizedWhileHiddenIsCutAtItsNewSize) {
    // The content fills the size it had: the first cut renders it at the size the window shows at, which
    // the toolkit tells a hidden window only when it shows.
    blob->drawn = QRect(0, 0, 120, 80);
    panel.setFrame(platform::Rect(100, 100, 40, 30), 900);
    EXPECT_EQ(blob->size(), QSize(40, 30));
    panel.orderFront();
    EXPECT_EQ(shown(), QRegion(0, 0, 40, 30));
}

// A panel hidden between a repaint and the cut that follows it renders nothing apart for that cut: it is cut
// from what its content draws when it shows again.
TEST_F(TaskbarPanelCutTest, APanelHiddenRightAfterARepaintIsCutOnlyWhenItShowsAgain) {
    blob->drawn = QRect(20, 20, 80, 40);
    panel.orderFront();
    QCoreApplication::processEvents();
    ASSERT_EQ(shown(), QRegion(20, 20, 80, 40));

    blob->drawn = QRect(10, 10, 100, 60);
    panel.repaint();
    panel.orderOut();
    const int paints = blob->paints;
    QCoreApplication::processEvents();
    EXPECT_EQ(blob->paints, paints);
    EXPECT_EQ(shown(), QRegion(20, 20, 80, 40));

    panel.orderFront();
    EXPECT_EQ(shown(), QRegion(10, 10, 100, 60));
}

// A panel whose content tells its revision is shown again with the cut it had, without rendering its content
// apart, while the content and the size stay as they were; a new revision or a new size is cut anew.
TEST_F(TaskbarPanelCutTest, APanelShownAgainUnchangedKeepsItsCutWithoutRenderingItsContentAgain) {
    std::uint64_t revision = 1;
    panel.setContentRevision([&revision] { return revision; });
    blob->drawn = QRect(20, 20, 80, 40);
    panel.orderFront();
    EXPECT_EQ(shown(), QRegion(20, 20, 80, 40));
    panel.orderOut();

    const int paints = blob->paints;
    panel.orderFront();
    EXPECT_EQ(blob->paints, paints);
    EXPECT_EQ(shown(), QRegion(20, 20, 80, 40));
    panel.orderOut();

    blob->drawn = QRect(10, 10, 100, 60);
    ++revision;
    panel.orderFront();
    EXPECT_EQ(shown(), QRegion(10, 10, 100, 60));
    panel.orderOut();

    blob->drawn = QRect(0, 0, 120, 80);
    panel.setFrame(platform::Rect(100, 100, 40, 30), 900);
    panel.orderFront();
    EXPECT_EQ(shown(), QRegion(0, 0, 40, 30));
}

// A panel the platform withdraws paints nothing while it is withdrawn, its content's hiding included: it
// keeps the cut it was shown with, and paints when it comes back.
TEST_F(TaskbarPanelCutTest, APanelWithdrawnByThePlatformPaintsNothingUntilItComesBack) {
    // Counts the panel's own paints.
    struct PaintCount final : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } panelPaints;
    panel.installEventFilter(&panelPaints);
    roles.setMapsWindows(true);
    blob->drawn = QRect(20, 20, 80, 40);
    const auto settle = [] {
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
    };
    panel.orderFront();
    settle();
    const auto cut = shown();
    ASSERT_TRUE(cut && cut->contains(QRect(20, 20, 80, 40)));
    ASSERT_GT(panelPaints.paints, 0);

    panel.orderOut();
    const int paints = panelPaints.paints;
    const int contentPaints = blob->paints;
    blob->drawn = QRect(10, 10, 100, 60);
    blob->update();
    settle();
    EXPECT_EQ(panelPaints.paints, paints);
    EXPECT_EQ(blob->paints, contentPaints);
    EXPECT_EQ(shown(), cut);

    panel.orderFront();
    settle();
    EXPECT_GT(blob->paints, contentPaints);
    EXPECT_NE(shown(), cut);
}

// Where the platform maps and withdraws a panel's window itself, the toolkit keeps the panel shown while it
// is withdrawn; the panel counts as ordered out, its content is hidden (nothing tracks the pointer over it)
// and keeps no band. A panel the toolkit hid meanwhile is shown by the toolkit again.
TEST(TaskbarPanelWithdrawal, APanelWithdrawnByThePlatformIsOrderedOutWithItsContentHidden) {
    platform::RecordingPanelWindowRoles roles;
    roles.setMapsWindows(true);
    TaskbarPanel panel{TaskbarPanel::Kind::plain, QStringLiteral("strip"), TaskbarPanel::Role::dock, &roles};
    panel.setFrame(platform::Rect(0, 0, 200, 50), 900);
    auto* content = new Blob;
    panel.setContent(content);
    panel.setReservedBand(platform::Rect(0, 0, 200, 60), 900);
    panel.orderFront();
    const auto window = panel.windowNumber();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(roles.mapped(window), std::nullopt);
    ASSERT_TRUE(roles.reservedBand(window));

    panel.orderOut();
    EXPECT_EQ(roles.mapped(window), false);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_FALSE(panel.isOrderedIn());
    EXPECT_FALSE(content->isVisible());
    EXPECT_EQ(roles.reservedBand(window), std::nullopt);
    panel.orderOut();
    EXPECT_EQ(roles.mapped(window), false);

    panel.orderFront();
    EXPECT_EQ(roles.mapped(window), true);
    EXPECT_TRUE(panel.isOrderedIn());
    EXPECT_TRUE(content->isVisible());
    EXPECT_TRUE(roles.reservedBand(window));

    panel.orderOut();
    panel.hide();
    panel.orderFront();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.isOrderedIn());
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(roles.mapped(window), false);
}

// Frames set while the platform has a panel withdrawn leave its window where it was (each would be a
// configure request for a window nobody sees); it takes the last one as it comes back, a window holding the
// frame included, with its content and the area it takes clicks in.
TEST(TaskbarPanelWithdrawal, AWithdrawnPanelTakesItsLastFrameAsItComesBack) {
    platform::RecordingPanelWindowRoles roles;
    roles.setMapsWindows(true);
    TaskbarPanel panel{TaskbarPanel::Kind::plain, QStringLiteral("capsule"), TaskbarPanel::Role::dock,
                       &roles};
    panel.setFrame(platform::Rect(0, 0, 200, 50), 900);
    auto* content = new Blob;
    panel.setContent(content);
    panel.setInputInset(10);
    panel.orderFront();
    ASSERT_EQ(panel.geometry(), QRect(0, 850, 200, 50));

    panel.orderOut();
    panel.setFrame(platform::Rect(10, 0, 220, 60), 900);
    panel.setFrame(platform::Rect(30, 0, 200, 50), 900, platform::Rect(0, 0, 260, 50));
    EXPECT_EQ(panel.geometry(), QRect(0, 850, 200, 50));
    EXPECT_EQ(panel.frame(), platform::Rect(30, 0, 200, 50));

    panel.orderFront();
    EXPECT_EQ(panel.geometry(), QRect(0, 850, 260, 50));
    EXPECT_EQ(content->geometry(), QRect(30, 0, 200, 50));
    EXPECT_EQ(roles.inputArea(panel.windowNumber()), std::vector{platform::Rect(40, 10, 180, 30)});
    panel.setFrame(platform::Rect(30, 0, 200, 50), 900);
    EXPECT_EQ(panel.geometry(), QRect(30, 850, 200, 50));
    EXPECT_EQ(content->geometry(), panel.rect());
}

} // namespace
} // namespace wrenfold
