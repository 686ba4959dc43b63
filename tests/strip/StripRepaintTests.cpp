#include "StripDesktopFixture.h"

#include "strip/StripRepaintArea.h"

#include <QCoreApplication>
#include <QPaintEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace wrenfold::testing {
namespace {

StripChip launcher(std::string id, bool running = false) {
    StripChip chip;
    chip.kind = StripChip::Kind::launcher;
    chip.entryID = std::move(id);
    chip.bundleID = "com.example." + chip.entryID;
    chip.isRunning = running;
    return chip;
}

TEST(StripRepaintArea, MarksTheChipsThatCameWentMovedOrChangedAcrossTheBarsHeight) {
    const auto metrics = StripRowMetrics::make(54, true);
    const std::vector<StripChip> before{launcher("a"), launcher("b"), launcher("c")};
    const auto layoutBefore = StripRowLayout::make({{"a", 40}, {"b", 40}, {"c", 40}}, metrics);
    std::unordered_map<std::string_view, platform::Rect> framesBefore;
    for (std::size_t i = 0; i < before.size(); ++i)
        framesBefore.emplace(before[i].entryID, layoutBefore.slots[i].frame);
    // A 40-point slot reaches 4 + 4 points beside itself.
    const auto span = [](double x) { return platform::Rect(x - 8, 0, 56, 54); };

    struct Case {
        const char* what;
        std::vector<StripChip> after;
        std::vector<std::pair<std::string, double>> widths;
        std::vector<bool> redrawn;
        std::vector<platform::Rect> expected;
    };
    const std::vector<std::pair<std::string, double>> same{{"a", 40}, {"b", 40}, {"c", 40}};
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
    for (const auto& c : cases) {
        const auto layout = StripRowLayout::make(c.widths, metrics);
        EXPECT_EQ(changedChipSpans(before, framesBefore, c.after, c.redrawn, layout), c.expected) << c.what;
    }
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

    void SetUp() override {
        StripDesktopTest::SetUp();
        editor = launch("com.example.editor");
        report = open(editor, "The quarterly report of the northern region, second draft.txt");
        notes = open(editor, "Notes taken at the meeting of the planning committee on Monday.txt");
        startStrip();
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
};

TEST_F(StripRepaint, ARetitledWindowRepaintsItsChipAloneAndAChangeOfTheRowRepaintsTheRow) {
    const QRect reportSlot = slot(report);
    const QRect notesSlot = slot(notes);
    desktop.setTitle(report, "The quarterly report of the northern region, third draft.txt");
    run(1.0);
    ASSERT_EQ(chip(chipOf(report)).window->labelTitle,
              "The quarterly report of the northern region, third draft.txt");
    const QRegion retitled = takePainted();
    // The chip's slot and the tenth of its width (and a little) a chip may draw beside it.
    const int reach = reportSlot.width() / 10 + 5;
    EXPECT_TRUE(retitled.intersects(reportSlot));
    EXPECT_TRUE((retitled - reportSlot.adjusted(-reach, -20, reach, 20)).isEmpty());
    EXPECT_FALSE(retitled.intersects(notesSlot.adjusted(0, 0, -reach, 0)));

    // A window that comes animates the row, which is painted again whole.
    open(editor, "Budget");
    run(1.0);
    EXPECT_TRUE(takePainted().intersects(notesSlot));
}

} // namespace
} // namespace wrenfold::testing
