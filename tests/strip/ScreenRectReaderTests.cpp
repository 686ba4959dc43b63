#include "strip/ScreenRectReader.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace wrenfold {
namespace {

using platform::Rect;

// Holds the queued deliveries until the test runs them, as a later turn of the main queue would.
class HeldDeliveries final : public ScreenRectDeliveryScheduling {
public:
    struct Held final : ScreenRectDeliveryTask {
        std::function<void()> work;
        bool cancelled = false;
        void cancel() override { cancelled = true; }
    };

    std::shared_ptr<ScreenRectDeliveryTask> schedule(platform::TimeInterval,
                                                     std::function<void()> work) override {
        auto task = std::make_shared<Held>();
        task->work = std::move(work);
        queued.push_back(task);
        return task;
    }
    // Runs what is queued, in order; `evenCancelled` also runs what was cancelled, as a delivery already on
    // its way would.
    void runTurn(bool evenCancelled = false) {
        auto turn = std::exchange(queued, {});
        for (const auto& task : turn) {
            if (!task->cancelled || evenCancelled)
                task->work();
        }
    }
    std::size_t pending() const {
        return static_cast<std::size_t>(
            std::ranges::count_if(queued, [](const auto& t) { return !t->cancelled; }));
    }

    std::vector<std::shared_ptr<Held>> queued;
};

// A 200 × 100 window at (300, 400) in Qt's coordinates on a display 1000 points high, with the reader's view
// (80 × 40) at (10, 20) inside it: on screen (origin bottom left) the view is at (310, 1000 − 420 − 40).
class ScreenRectReaderTest : public ::testing::Test {
protected:
    static constexpr double kPrimaryMaxY = 1000;

    void SetUp() override {
        // Frameless, as the panels are: the window's frame is its content.
        window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        window->setGeometry(300, 400, 200, 100);
        view = new QWidget(window.get());
        view->setGeometry(10, 20, 80, 40);
    }
    // A top-level window's move reaches its widgets through the event loop.
    void moveWindow(int x, int y) {
        window->move(x, y);
        QCoreApplication::processEvents();
    }
    ScreenRectReader& attach() {
        reader = new ScreenRectReader(
            *view, {.scheduler = deliveries, .primaryScreenMaxY = [] { return kPrimaryMaxY; }},
            [this](const Rect& rect) { seen.push_back(rect); });
        return *reader;
    }

    HeldDeliveries deliveries;
    std::unique_ptr<QWidget> window;
    QWidget* view = nullptr;
    ScreenRectReader* reader = nullptr;
    std::vector<Rect> seen;
};

const Rect kShown(310, 540, 80, 40);

TEST_F(ScreenRectReaderTest, ReportsOnlyOnALaterTurnAndOnlyChanges) {
    attach();
    window->show();
    EXPECT_TRUE(seen.empty()) << "never from inside the event that read it";
    reader->layoutDidChange();
    reader->layoutDidChange();
    EXPECT_EQ(deliveries.pending(), 1u) << "an unchanged rectangle queues nothing more";
    deliveries.runTurn();
    EXPECT_EQ(seen, std::vector{kShown});

    // A, B, A within one turn: three deliveries, in order.
    view->move(20, 20);
    view->move(10, 20);
    deliveries.runTurn();
    EXPECT_EQ(seen, (std::vector{kShown, Rect(320, 540, 80, 40), kShown}));
}

TEST_F(ScreenRectReaderTest, FollowsTheWindowMovingAndTheAreaItIsGiven) {
    attach();
    window->show();
    deliveries.runTurn();
    moveWindow(500, 100);
    deliveries.runTurn();
    EXPECT_EQ(seen.back(), Rect(510, 840, 80, 40));

    // A reader of part of its view reports that part, read again when the view lays itself out.
    QRectF area(5, 5, 20, 10);
    auto* part = new ScreenRectReader(*view,
                                      {.scheduler = deliveries,
                                       .primaryScreenMaxY = [] { return kPrimaryMaxY; },
                                       .area = [&area] { return area; }},
                                      [this](const Rect& rect) { seen.push_back(rect); });
    deliveries.runTurn();
    EXPECT_EQ(seen.back(), Rect(515, 1000 - 125 - 10, 20, 10));
    area = QRectF(5, 5, 30, 10);
    part->layoutDidChange();
    deliveries.runTurn();
    EXPECT_EQ(seen.back(), Rect(515, 1000 - 125 - 10, 30, 10));
}

TEST_F(ScreenRectReaderTest, LeavingTheWindowCancelsWhatIsQueuedAndComingBackAtTheSamePlaceSaysNothing) {
    attach();
    window->show();
    deliveries.runTurn();
    moveWindow(500, 100);
    ASSERT_EQ(deliveries.pending(), 1u);
    window->hide();
    EXPECT_EQ(deliveries.pending(), 0u);
    deliveries.runTurn(
        /*evenCancelled=*/true); // one already on its way calls nothing: its generation is gone
    EXPECT_EQ(seen, std::vector{kShown});

    moveWindow(300, 400);
    window->show();
    EXPECT_EQ(deliveries.pending(), 1u);
    deliveries.runTurn();
    EXPECT_EQ(seen, std::vector{kShown}) << "back where it was last told: nothing new";
}

TEST_F(ScreenRectReaderTest, AnUpdateHandsPendingDeliveriesToTheNewClosureAndDismantleStopsThem) {
    attach();
    window->show();
    std::vector<Rect> renewed;
    reader->update([&](const Rect& rect) { renewed.push_back(rect); });
    deliveries.runTurn();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(renewed, std::vector{kShown});

    moveWindow(500, 100);
    reader->dismantle();
    deliveries.runTurn(/*evenCancelled=*/true);
    EXPECT_EQ(renewed.size(), 1u);
}

TEST_F(ScreenRectReaderTest, AViewNeverShownReportsNothingAndAReleasedReaderIsNotCalled) {
    attach();
    reader->layoutDidChange();
    view->move(30, 30);
    EXPECT_EQ(deliveries.pending(), 0u);

    window->show();
    ASSERT_EQ(deliveries.pending(), 1u);
    delete reader;
    deliveries.runTurn(/*evenCancelled=*/true);
    EXPECT_TRUE(seen.empty());
}

} // namespace
} // namespace wrenfold
