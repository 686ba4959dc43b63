#include "StripDesktopFixture.h"

#include "strip/StripRepaintArea.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

namespace wrenfold::testing {
namespace {

StripChip launcher(std::string id, bool running = false) {
    StripChip chip;
    chip.kind = StripChip::Kind::launcher;
    chip.entryID = std::move(id);
    chip.bundleID = "com.example." + chip.entryID.str();
    chip.isRunning = running;
    return chip;
}

TEST(StripRepaintArea, MarksTheChipsThatCameWentMovedOrChangedAcrossTheBarsHeight) {
    const auto metrics = StripRowMetrics::make(54, true);
    const std::vector<StripChip> before{launcher("a"), launcher("b"), launcher("c")};
    const auto layoutBefore = StripRowLayout::make({{"a", 40}, {"b", 40}, {"c", 40}}, metrics);
    std::vector<platform::Rect> framesBefore;
    for (const auto& slot : layoutBefore.slots)
        framesBefore.push_back(slot.frame);
    // A 40-point slot reaches 4 + 4 points beside itself.
    const auto span = [](double x) { return platform::Rect(x - 8, 0, 56, 54); };

    struct Case {
        const char* what;
        std::vector<StripChip> after;
        std::vector<std::pair<platform::SharedText, double>> widths;
        std::vector<bool> redrawn;
        std::vector<platform::Rect> expected;
    };
    const std::vector<std::pair<platform::SharedText, double>> same{{"a", 40}, {"b", 40}, {"c", 40}};
    const Case cases[] = {
        {"nothing changed", before, same, {false, false, false}, {}},
        {"b draws otherwise", before, same, {false, true, false}, {span(49)}},
        {"c is gone", {launcher("a"), launcher("b")}, {{"a", 40}, {"b", 40}}, {false, false}, {span(91)}},
        {"d came at the end",
         {launcher("a"), launcher("b"), launcher("c"), launcher("d")},
         {{"a", 40}, {"b", 40}, {"c", 40}, {"d", 40}},
         {false, false, false, true},
         {span(133)}},
        {"a went, so b and c moved left",
         {launcher("b"), launcher("c")},
         {{"b", 40}, {"c", 40}},
         {false, false},
         {span(49), span(7), span(91), span(49), span(7)}},
        {"b grew",
         before,
         {{"a", 40}, {"b", 60}, {"c", 40}},
         {false, true, false},
         {span(49), platform::Rect(39, 0, 80, 54), span(91), span(111)}},
    };
    // Chips that kept their places are found by place, the others by id: both mark the same.
    for (const auto& c : cases) {
        const auto layout = StripRowLayout::make(c.widths, metrics);
        StripFramesBefore found(before, framesBefore, sameChipIDs(c.after, before));
        EXPECT_EQ(changedChipSpans(before, found, c.after, c.redrawn, layout), c.expected) << c.what;
    }
}

TEST(StripRepaintArea, AFrameJoinsEachMovingChipsPlacesAndKeepsWhatIsInView) {
    const auto at = [](double x, double width) { return platform::Rect(x, 0, width, 54); };
    MovingChipSpans moving;
    std::vector<platform::Rect> spans;
    moving.beginFrame();
    moving.chip("a", at(100, 40), spans);
    moving.chip("b", at(300, 40), spans);
    moving.endFrame(spans);
    EXPECT_EQ(spans, (std::vector{at(100, 40), at(300, 40)}));

    // A chip that jumped further than its width was drawn somewhere between its two places; one that
    // stopped moving asks once more for where it was.
    spans.clear();
    moving.beginFrame();
    moving.chip("a", at(20, 40), spans);
    moving.endFrame(spans);
    EXPECT_EQ(spans, (std::vector{at(20, 120), at(300, 40)}));
    spans.clear();
    moving.beginFrame();
    moving.endFrame(spans);
    EXPECT_EQ(spans, std::vector{at(20, 40)});

    struct Case {
        const char* what;
        std::vector<platform::Rect> spans;
        std::vector<platform::Rect> visible;
    };
    const Case cases[] = {
        {"overlapping and touching spans join", {at(50, 20), at(10, 50), at(60, 10)}, {at(10, 60)}},
        {"apart stay apart, left to right", {at(80, 10), at(10, 10)}, {at(10, 10), at(80, 10)}},
        {"clipped to the bar", {at(-10, 30), at(190, 30)}, {at(0, 20), at(190, 10)}},
        {"out of view on either side: nothing", {at(-40, 30), at(200, 30), at(250, 10)}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(visibleSpans(c.spans, 200), c.visible) << c.what;
}

// An editor whose windows' long titles fill their labels, so a retitle moves no label box.
struct StripRepaint : StripDesktopTest {
    platform::Pid editor = 0;
    platform::WindowNumber report = 0;
    platform::WindowNumber notes = 0;
    // What the strip's widgets painted since the last take, in the strip's coordinates.
    QRegion painted;

    struct PaintRecorder : QObject {
        StripRepaint& test;
        explicit PaintRecorder(StripRepaint& t) : test(t) {}
        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                auto* widget = static_cast<QWidget*>(object);
                const QPoint offset = widget->mapTo(test.strip.get(), QPoint(0, 0));
                test.painted += static_cast<QPaintEvent*>(event)->region().translated(offset);
            }
            return false;
        }
    };
    std::unique_ptr<PaintRecorder> recorder;
    bool overGlass = false;

    void SetUp() override {
        StripDesktopTest::SetUp();
        editor = launch("com.example.editor");
        report = open(editor, "The quarterly report of the northern region, second draft.txt");
        notes = open(editor, "Notes taken at the meeting of the planning committee on Monday.txt");
        startStrip(overGlass);
        recorder = std::make_unique<PaintRecorder>(*this);
        strip->installEventFilter(recorder.get());
        for (auto* child : strip->findChildren<QWidget*>())
            child->installEventFilter(recorder.get());
        strip->show();
        run(1.0);
        takePainted();
    }
    void TearDown() override {
        strip.reset();
        StripDesktopTest::TearDown();
    }

    QRegion takePainted() {

        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return std::exchange(painted, QRegion());
    }

    // The chip's slot in the strip's coordinates (the bar stands 20 points in).
    QRect slot(platform::WindowNumber window) const {
        const auto* found = strip->rowLayout().slot(chipOf(window));
        EXPECT_NE(found, nullptr);
        const auto& f = found->frame;
        return QRectF(f.origin.x + 20, f.origin.y + 20, f.size.width, f.size.height).toAlignedRect();
    }

    // A retitle repaints the chip's slot and the tenth of its width (and a little) a chip may draw beside
    // it, nothing of the next chip.
    void expectARetitleRepaintsItsChipAlone() {
        const QRect reportSlot = slot(report);
        const QRect notesSlot = slot(notes);
        desktop.setTitle(report, "The quarterly report of the northern region, third draft.txt");
        run(1.0);
        ASSERT_EQ(chip(chipOf(report)).window->labelTitle,
                  "The quarterly report of the northern region, third draft.txt");
        const QRegion retitled = takePainted();
        const int reach = reportSlot.width() / 10 + 5;
        EXPECT_TRUE(retitled.intersects(reportSlot));
        EXPECT_TRUE((retitled - reportSlot.adjusted(-reach, -20, reach, 20)).isEmpty());
        EXPECT_FALSE(retitled.intersects(notesSlot.adjusted(0, 0, -reach, 0)));
    }
};

TEST_F(StripRepaint, ARetitledWindowRepaintsItsChipAloneAndAChangeOfTheRowRepaintsTheRow) {
    expectARetitleRepaintsItsChipAlone();

    // A window that comes animates the row, which is painted again whole.
    open(editor, "Budget");
    run(1.0);
    EXPECT_TRUE(takePainted().intersects(slot(notes)));
}

// Over glass the rim lies over the row: laying the row out for a change keeps the two in their order without
// raising them again, which repainted the whole bar.
struct StripRepaintOverGlass : StripRepaint {
    void SetUp() override {
        overGlass = true;
        StripRepaint::SetUp();
    }
};

TEST_F(StripRepaintOverGlass, ARetitledWindowRepaintsItsChipAloneUnderTheRim) {
    ASSERT_NE(strip->glassRim(), nullptr);
    expectARetitleRepaintsItsChipAlone();
}

// The shelf and Trash chips at rest are drawn from images of their art: a change of the windows repaints
// the row, the two with it, from the images kept; a change of the row's look draws the art again.
TEST_F(StripRepaint, TheShelfAndTrashKeepTheirImagesThroughChangesOfTheWindows) {
    ASSERT_EQ(chip("shelf").kind, StripChip::Kind::shelf);
    ASSERT_EQ(chip("trash").kind, StripChip::Kind::trash);
    const auto zoneSlots = [this] {
        QRegion slots;
        for (const char* id : {"shelf", "trash"}) {
            const auto& f = strip->rowLayout().slot(id)->frame;
            slots += QRectF(f.origin.x + 20, f.origin.y + 20, f.size.width, f.size.height).toAlignedRect();
        }
        return slots;
    };
    const std::uint64_t made = strip->zoneChipImagesMade();
    ASSERT_GT(made, 0u);

    for (const auto& change : std::vector<std::function<void()>>{
             [this] { open(editor, "Budget"); },
             [this] { desktop.setTitle(notes, "Notes"); },
             [this] { desktop.closeWindow(report); },
         }) {
        change();
        run(1.0);
        EXPECT_TRUE(takePainted().intersects(zoneSlots()));
        EXPECT_EQ(strip->zoneChipImagesMade(), made);
    }

    strip->setColorScheme(ColorScheme::dark);
    run(1.0);
    EXPECT_TRUE(takePainted().intersects(zoneSlots()));
    EXPECT_EQ(strip->zoneChipImagesMade(), made + 2);
}

// A row of twelve windows hosted in a bar narrower than the row, which scrolls.
struct StripFrameRepaint;
struct FrameCase {
    const char* what;
    // Changes the row.
    std::function<void(StripFrameRepaint&)> change;
    // The window of a chip that stays where it is and as it is, and whether anything moving is in view.
    std::function<platform::WindowNumber(StripFrameRepaint&)> still;
    bool inView;
    // The strip lets go of what it keeps for its next layout just before the frame.
    bool letGoOfSpares = false;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.what;
}

struct StripFrameRepaint : StripRepaint, ::testing::WithParamInterface<FrameCase> {
    std::unique_ptr<QWidget> host;
    std::vector<platform::WindowNumber> windows;

    void SetUp() override {
        StripRepaint::SetUp();
        for (int i = 0; i < 12; ++i)
            windows.push_back(open(editor, "Page " + std::to_string(i)));
        host = std::make_unique<QWidget>();
        host->resize(640, 94);
        strip->setParent(host.get());
        strip->setGeometry(0, 0, 640, 94);
        host->show();
        run(2.0);
        ASSERT_LT(strip->barRect().width(), strip->rowLayout().contentWidth);
        takePainted();
    }
    void TearDown() override {
        strip.reset();
        host.reset();
        StripRepaint::TearDown();
    }

    void frame() {
        platform.scheduler.advance(1.0 / 60);
        platform.settle();
    }
    // Frame by frame until chips move, then `frames` more.
    void animateFor(int frames) {
        for (int i = 0; i < 300 && strip->animatedChipCount() == 0; ++i)
            frame();
        ASSERT_GT(strip->animatedChipCount(), 0u);
        for (int i = 0; i < frames; ++i)
            frame();
    }
    // The strip drawn now over what `before` shows, as a window's backing store draws it: cleared in
    // `area` and drawn again there alone; whole without a `before`.
    QImage drawn(const QImage* before = nullptr, const QRegion& area = {}) const {
        QImage image = before ? *before : QImage(strip->size(), QImage::Format_ARGB32_Premultiplied);
        QRegion region = before ? area : QRegion(strip->rect());
        QPainter clear(&image);
        clear.setCompositionMode(QPainter::CompositionMode_Clear);
        clear.setClipRegion(region);
        clear.fillRect(image.rect(), Qt::transparent);
        clear.end();
        if (!region.isEmpty())
            strip->render(&image, region.boundingRect().topLeft(), region); // the region stays in place
        return image;
    }
};

// A frame into the change's animation, the next frame asks for a part of the bar alone (none of the still
// chip's), and drawing that part alone gives the pixels of drawing the strip whole.
TEST_P(StripFrameRepaint, AFrameRepaintsWhatMovedAloneWithTheWholeRowsPixels) {
    const FrameCase& c = GetParam();
    c.change(*this);
    const QRect still = slot(c.still(*this));
    animateFor(3);
    takePainted();
    const QImage before = drawn();
    painted = QRegion(); // drawing it whole is no repaint
    if (c.letGoOfSpares)
        strip->letGoOfSpares();
    frame();
    const QRegion asked = takePainted();
    if (c.inView) {
        EXPECT_FALSE(asked.isEmpty());
        EXPECT_FALSE(asked.intersects(still));
    } else {
        EXPECT_TRUE(asked.isEmpty());
    }
    EXPECT_EQ(drawn(&before, asked), drawn());
}

// A window closing before a long row's chips: the chips in view slide to their new slots, and those that
// stood and stand far out of view take theirs at once, so thousands of chips beyond the bar set nothing
// going.
TEST_F(StripFrameRepaint, OnlyChipsInViewSlideWhenAWindowBeforeThemCloses) {
    desktop.closeWindow(windows[11]);
    animateFor(1);
    EXPECT_NE(strip->chipMotion(chipOf(windows[10])).offsetX, 0);
    EXPECT_EQ(strip->chipMotion(chipOf(windows[3])).offsetX, 0);
    EXPECT_EQ(strip->chipMotion(chipOf(windows[0])).offsetX, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StripFrameRepaint,
    ::testing::Values(
        // The newest window's chip stands first after the notes and the report; the bar shows those three and
        // the start of the next one.
        FrameCase{"SlideLeft", [](auto& test) { test.desktop.closeWindow(test.windows[10]); },
                  [](auto& test) { return test.notes; }, true},
        FrameCase{
            "LabelGrows",
            [](auto& test) { test.desktop.setTitle(test.windows[11], "Page 11 of the longer document"); },
            [](auto& test) { return test.notes; }, true},
        // Scrolled to the end, where the new window's chip comes in.
        FrameCase{"FadeIn",
                  [](auto& test) {
                      test.strip->wheel({.deltaX = 0, .deltaY = 100000, .hasPreciseDeltas = true});
                      test.run(1.0);
                      ASSERT_EQ(test.strip->scrollOriginX(), test.strip->rowLayout().scrollRange());
                      test.takePainted();
                      test.open(test.editor, "Page 12");
                  },
                  [](auto& test) { return test.windows[1]; }, true},
        FrameCase{"ScrolledOutOfView", [](auto& test) { test.desktop.closeWindow(test.windows[3]); },
                  [](auto& test) { return test.notes; }, false},
        FrameCase{"SlideLeftAfterLettingGo", [](auto& test) { test.desktop.closeWindow(test.windows[10]); },
                  [](auto& test) { return test.notes; }, true, true},
        FrameCase{
            "LabelGrowsAfterLettingGo",
            [](auto& test) { test.desktop.setTitle(test.windows[11], "Page 11 of the longer document"); },
            [](auto& test) { return test.notes; }, true, true},
        // The pointer on the newest window's chip: it lifts without the row being laid out again.
        FrameCase{"HoverAfterLettingGo",
                  [](auto& test) {
                      const auto& frame = test.strip->rowLayout().slot(test.chipOf(test.windows[11]))->frame;
                      test.strip->pointerMoved(platform::Point{frame.midX(), frame.midY()});
                  },
                  [](auto& test) { return test.notes; }, true, true}),
    [](const ::testing::TestParamInfo<FrameCase>& param) { return std::string(param.param.what); });

} // namespace
} // namespace wrenfold::testing
