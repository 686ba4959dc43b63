#include "appearance/VuzeThemeTokens.h"
#include "chips/ChipLabelMetrics.h"
#include "chips/MessagingMainWindowLog.h"
#include "model/AppDisplayNameCache.h"
#include "model/AppNameRegistry.h"
#include "platform/sim/CapturingSystemLog.h"
#include "strip/StripChip.h"
#include "strip/StripEntryProjection.h"
#include "strip/StripFrameOrder.h"
#include "strip/StripRepaintArea.h"
#include "strip/StripRowLayout.h"
#include "strip/StripRowPainter.h"

#include "BenchApplication.h"
#include "BenchWindows.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace wrenfold;

// The `i`-th window of a desktop, titled so that every chip is a labelled one; of one application when
// `oneApplication`, else of twenty in turn.
WindowRecord documentWindow(int i, bool oneApplication) {
    WindowRecord record = bench::busyWindow(i, "Project — Document " + std::to_string(i));
    if (oneApplication) {
        record.pid = 500;
        record.bundleIdentifier = "com.example.app0";
        record.appID = AppID(*record.bundleIdentifier);
    }
    return record;
}

void addWindow(StripProjectionInput& input, WindowRecord record) {
    input.snapshot.orderedWindowIDs.push_back(record.id);
    input.runningBundleIDs.insert(*record.bundleIdentifier);
    input.snapshot.windows.emplace(record.id, std::move(record));
}

// `count` windows over twenty applications (or one), each with a title, so every chip is a labelled one.
StripProjectionInput desktopWith(int count, bool oneApplication = false) {
    StripProjectionInput input;
    for (int i = 0; i < count; ++i) {
        addWindow(input, documentWindow(i, oneApplication));
    }
    input.folderPaths = {"/Users/me/Documents", "/Users/me/Downloads"};
    return input;
}

// The services one strip surface renders with, over `count` windows.
struct StripBench {
    StripProjectionInput input;
    platform::CapturingSystemLog log;
    AppDisplayNameCache names;
    AppNameRegistry appNames{[](const std::string&) { return AppNameRegistry::NameSet{}; },
                             [](const std::string&) { return std::optional<std::string>{}; }};
    MessagingMainWindowLog messagingLog{log, appNames};
    StripLabelTitleCache labelTitles;
    StripProjectionServices services{
        .projectedOrder = [](const auto& ids, const auto&, const auto&) { return ids; },
        .displayNames = names,
        .resolveDisplayName = [](const std::string& id) -> std::optional<std::string> { return id; },
        .appNames = appNames,
        .messagingLog = messagingLog,
        .labelTitles = &labelTitles};
    const VuzeThemeTokens& theme = VuzeThemeTokens::light();
    // Kept between paints, as a strip keeps it.
    ChipLabelCache labels;
    ChipSurfaceCache surfaces;
    ChipLabelWidthCache labelWidths;
    ChipPaintStyle style{theme, theme.labelInactive, theme.chipPillFill, nullptr, &labels, &surfaces};
    StripRowMetrics metrics = StripRowMetrics::make(54, true);
    QImage canvas{1, 1, QImage::Format_ARGB32_Premultiplied};

    explicit StripBench(int count, bool oneApplication = false) : input(desktopWith(count, oneApplication)) {
        ensureApplication();
    }

    StripProjection project() { return makeStripProjection(input, services); }

    // With `previous`, unchanged chips take over its items, as a strip's rebuild does.
    std::vector<StripChip> chips(const StripProjection& projection,
                                 std::vector<StripChip>* previous = nullptr,
                                 std::vector<StripChip> storage = {}) {
        return buildStripChips(
            projection,
            {.scale = 1,
             .badgesByBundleID = {},
             .runningBundleIDs = input.runningBundleIDs,
             .launchingBundleIDs = {},
             .messagingBundleIDs = {},
             .optimisticStates = input.optimisticStates,
             .measureLabel = [this](const std::string& title) { return labelWidths.width(title, 1); },
             .previous = previous},
            std::move(storage));
    }

    // The runtime's chips of the snapshot, as it publishes them with it: items of unchanged windows are the
    // earlier ones.
    std::vector<SharedStripItem> publishedItems;
    void publish() {
        publishedItems = StripItem::makeSharedItems(input.snapshot.windows, input.snapshot.orderedWindowIDs,
                                                    publishedItems);
        input.publishedSnapshot = &input.snapshot;
        input.publishedItems = &publishedItems;
    }

    // What the strip shows, and the chips before them whose memory the next build takes.
    struct Shown {
        StripProjection projection;
        std::vector<StripChip> chips;
        std::vector<StripChip> retired;
    };
    Shown show() {
        Shown shown{project(), {}, {}};
        shown.chips = chips(shown.projection);
        return shown;
    }
    // One rebuild after the input changed, as a strip makes it: the projection updated from the one shown
    // where it can be, else built whole beside it; the chips in the memory of those shown before the current
    // ones; the layout.
    void rebuild(Shown& shown) {
        input.previous = &shown.projection;
        auto updated = updatedStripProjection(shown.projection, input, services);
        auto projection = updated ? std::move(*updated) : project();
        auto made = chips(projection, &shown.chips, std::move(shown.retired));
        benchmark::DoNotOptimize(layout(made));
        shown.retired = std::exchange(shown.chips, std::move(made));
        shown.projection = std::move(projection);
        input.previous = nullptr;
    }

    StripRowLayout layout(const std::vector<StripChip>& chips) const {
        std::vector<std::pair<platform::SharedText, double>> widths;
        for (const auto& chip : chips) {
            widths.emplace_back(chip.entryID, chip.width(1));
        }
        return StripRowLayout::make(widths, metrics);
    }

    void paint(const StripRowLayout& layout, const std::vector<StripChip>& chips,
               const ChipMotion& motion = {}) {
        paint(layout, chips, [&motion](const StripChip&) { return motion; });
    }
    // With an `area`, only that part is drawn again, clipped to it as a widget's update is.
    void paint(const StripRowLayout& layout, const std::vector<StripChip>& chips,
               std::function<ChipMotion(const StripChip&)> motion, const std::optional<QRegion>& area = {}) {
        if (canvas.width() < int(layout.barSize.width)) {
            canvas = QImage(int(layout.barSize.width) + 1, 54, QImage::Format_ARGB32_Premultiplied);
        }
        QPainter painter(&canvas);
        if (area) {
            painter.setClipRegion(*area);
        }
        paintStripRow(painter, {.layout = layout,
                                .chips = chips,
                                .metrics = metrics,
                                .style = style,
                                .motion = std::move(motion),
                                .usesLiquidGlass = false,
                                .area = area});
    }
};

// One render of a strip: its projection, its chips with their label widths, the layout and the paint.
void BM_StripRender(benchmark::State& state) {
    StripBench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto projection = bench.project();
        const auto chips = bench.chips(projection);
        bench.paint(bench.layout(chips), chips);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StripRender)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity();

// One rebuild of a large strip whose windows did not change since the last: the projection, the chips and
// the layout, without the paint.
void BM_StripRebuild(benchmark::State& state) {
    StripBench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto projection = bench.project();
        benchmark::DoNotOptimize(bench.layout(bench.chips(projection)));
    }
}
BENCHMARK(BM_StripRebuild)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// One rebuild of a strip after a single change: one window in the middle retitled, then the projection
// (updated from the last one for the retitled chip, as a strip builds it), the chips and the layout.
void BM_StripRebuildAfterChange(benchmark::State& state) {
    StripBench bench(static_cast<int>(state.range(0)));
    const WindowID changed =
        bench.input.snapshot.orderedWindowIDs[bench.input.snapshot.orderedWindowIDs.size() / 2];
    auto& title = bench.input.snapshot.windows.at(changed).title;
    const std::string original = title;
    auto shown = bench.show();
    std::int64_t change = 0;
    for (auto _ : state) {
        state.PauseTiming();
        title = original + " (" + std::to_string(++change % 2) + ")";
        state.ResumeTiming();
        bench.rebuild(shown);
    }
}
BENCHMARK(BM_StripRebuildAfterChange)->Arg(50)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// One window's arrival, retitle or close (range 2: 0, 1, 2) and the strip's rebuild after it, on a desktop
// of `range 0` windows of one application (range 1: 1) or of twenty: the cost of a change should not grow
// with the windows already shown. The strip builds from the snapshot and chips the runtime published, made
// untimed. An arrival is timed with its close untimed after it, and a close with its arrival untimed before
// it, so the desktop stays the same size.
void BM_StripWindowChange(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool oneApplication = state.range(1) == 1;
    enum class Change { arrival, retitle, close };
    const auto change = static_cast<Change>(state.range(2));
    StripBench bench(count, oneApplication);
    bench.publish();
    auto shown = bench.show();
    auto& snapshot = bench.input.snapshot;
    const WindowID middle = snapshot.orderedWindowIDs[snapshot.orderedWindowIDs.size() / 2];
    const std::string original = snapshot.windows.at(middle).title;
    int next = count;
    std::int64_t retitles = 0;
    // Each change is published untimed; the strip's rebuild after it is timed when `timed`.
    const auto rebuild = [&](bool timed) {
        if (timed)
            state.PauseTiming();
        bench.publish();
        if (timed)
            state.ResumeTiming();
        bench.rebuild(shown);
    };
    const auto arrive = [&](bool timed) {
        WindowRecord record = documentWindow(next++, oneApplication);
        const WindowID id = record.id;
        addWindow(bench.input, std::move(record));
        rebuild(timed);
        return id;
    };
    const auto close = [&](const WindowID& id, bool timed) {
        snapshot.windows.erase(id);
        std::erase(snapshot.orderedWindowIDs, id);
        rebuild(timed);
    };
    for (auto _ : state) {
        state.PauseTiming();
        switch (change) {
        case Change::arrival: {
            state.ResumeTiming();
            const WindowID id = arrive(true);
            state.PauseTiming();
            close(id, false);
            break;
        }
        case Change::retitle:
            snapshot.windows.at(middle).title = original + " (" + std::to_string(++retitles % 2) + ")";
            state.ResumeTiming();
            rebuild(true);
            state.PauseTiming();
            break;
        case Change::close: {
            const WindowID id = arrive(false);
            state.ResumeTiming();
            close(id, true);
            state.PauseTiming();
            break;
        }
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StripWindowChange)
    ->ArgsProduct({{100, 1000, 5000}, {1, 0}, {0, 1, 2}})
    ->ArgNames({"windows", "oneApp", "change"})
    ->Unit(benchmark::kMicrosecond);

// The projection alone after one window of an application of `range 0` windows opened beside its others or
// closed (range 2: 0, 1): brought up to date from the one shown (range 1: 1), as a strip does, or built whole
// (0). The runtime's chips of each change are made untimed.
void BM_StripProjectionAfterWindowChange(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool kept = state.range(1) == 1;
    const bool closes = state.range(2) == 1;
    StripBench bench(count, true);
    bench.publish();
    auto shown = bench.project();
    auto& snapshot = bench.input.snapshot;
    int next = count;
    for (auto _ : state) {
        state.PauseTiming();
        WindowRecord record = documentWindow(next++, true);
        const WindowID id = record.id;
        addWindow(bench.input, std::move(record));
        bench.publish();
        if (closes) {
            shown = bench.project();
            snapshot.windows.erase(id);
            std::erase(snapshot.orderedWindowIDs, id);
            bench.publish();
        }
        state.ResumeTiming();
        std::optional<StripProjection> updated;
        if (kept) {
            updated = updatedStripProjection(shown, bench.input, bench.services);
        }
        auto projection = updated ? std::move(*updated) : bench.project();
        state.PauseTiming();
        if (!closes) {
            snapshot.windows.erase(id);
            std::erase(snapshot.orderedWindowIDs, id);
            bench.publish();
        }
        shown = bench.project();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StripProjectionAfterWindowChange)
    ->ArgsProduct({{1000, 5000}, {1, 0}, {0, 1}})
    ->ArgNames({"windows", "kept", "closes"})
    ->Unit(benchmark::kMicrosecond);

// A layout's frame tables sorted by id after a chip came in the middle of `range 0` and went again: the order
// kept from the layout before (range 1: 1), or sorted afresh (0).
void BM_StripFrameOrderAfterArrival(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const bool kept = state.range(1) == 1;
    std::vector<StripFrameOrder::Frame> frames;
    for (std::size_t i = 0; i < count; ++i) {
        frames.emplace_back(platform::SharedText("cgw-" + std::to_string(1000 + i)), platform::Rect());
    }
    const std::vector<StripFrameOrder::Frame> shown = frames;
    frames.insert(frames.begin() + static_cast<std::ptrdiff_t>(count / 2),
                  {platform::SharedText("cgw-new"), platform::Rect()});
    StripFrameOrder order;
    order.update(shown);
    for (auto _ : state) {
        if (!kept) {
            order = StripFrameOrder();
        }
        benchmark::DoNotOptimize(order.update(frames));
        benchmark::DoNotOptimize(order.update(shown));
    }
}
BENCHMARK(BM_StripFrameOrderAfterArrival)
    ->ArgsProduct({{100, 1000, 5000}, {1, 0}})
    ->ArgNames({"windows", "kept"})
    ->Unit(benchmark::kMicrosecond);

// The stages on their own: the projection, the chips with their label widths, the paint.
void BM_StripProjection(benchmark::State& state) {
    StripBench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.project());
    }
}
BENCHMARK(BM_StripProjection)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_StripChips(benchmark::State& state) {
    StripBench bench(static_cast<int>(state.range(0)));
    const auto projection = bench.project();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.chips(projection));
    }
}
BENCHMARK(BM_StripChips)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_StripPaint(benchmark::State& state) {
    StripBench bench(static_cast<int>(state.range(0)));
    const auto chips = bench.chips(bench.project());
    const auto layout = bench.layout(chips);
    for (auto _ : state) {
        bench.paint(layout, chips);
    }
}
BENCHMARK(BM_StripPaint)->Arg(100)->Unit(benchmark::kMillisecond);

// The first paint after a theme or scale change, when every chip's surfaces are rendered anew.
void BM_StripPaintCold(benchmark::State& state) {
    StripBench bench(static_cast<int>(state.range(0)));
    const auto chips = bench.chips(bench.project());
    const auto layout = bench.layout(chips);
    for (auto _ : state) {
        bench.surfaces = ChipSurfaceCache();
        bench.paint(layout, chips);
    }
}
BENCHMARK(BM_StripPaintCold)->Arg(100)->Unit(benchmark::kMillisecond);

// One frame of a row whose chips all slide to new slots (as after a window opened before them): each frame a
// new offset of a fraction of a point, the surfaces kept from the frames before.
void BM_StripPaintSliding(benchmark::State& state) {
    StripBench bench(static_cast<int>(state.range(0)));
    const auto chips = bench.chips(bench.project());
    const auto layout = bench.layout(chips);
    bench.paint(layout, chips);
    ChipMotion motion;
    for (auto _ : state) {
        motion.offsetX = motion.offsetX > 1 ? motion.offsetX - 0.37 : 80.3;
        bench.paint(layout, chips, motion);
    }
}
BENCHMARK(BM_StripPaintSliding)->Arg(100)->Unit(benchmark::kMillisecond);

// One frame of a row of which two chips slide, as after a window closed right before the last two of the
// row: drawn whole (0), as every frame was, or only where the two chips were and are now (1), as a frame is.
void BM_StripPaintFrameOfTwo(benchmark::State& state) {
    StripBench bench(100);
    const auto chips = bench.chips(bench.project());
    const auto layout = bench.layout(chips);
    bench.paint(layout, chips);
    const std::size_t first = chips.size() - 2;
    double offset = 80.3;
    const auto motion = [&](const StripChip& chip) {
        ChipMotion moved;
        if (chip.entryID == chips[first].entryID || chip.entryID == chips[first + 1].entryID)
            moved.offsetX = offset;
        return moved;
    };
    const bool onlyMoved = state.range(0) == 1;
    for (auto _ : state) {
        const double before = offset;
        offset = offset > 1 ? offset - 0.37 : 80.3;
        std::optional<QRegion> area;
        if (onlyMoved) {
            std::vector<platform::Rect> spans;
            for (const std::size_t i : {first, first + 1}) {
                const auto& f = layout.slots[i].frame;
                const QRectF slot(f.origin.x, f.origin.y, f.size.width, f.size.height);
                for (const double x : {before, offset}) {
                    ChipMotion moved;
                    moved.offsetX = x;
                    const QRectF reach = stripChipReach(slot, moved);
                    spans.push_back(chipSpan({reach.x(), reach.y(), reach.width(), reach.height()}, 54));
                }
            }
            area.emplace();
            for (const auto& span : visibleSpans(spans, layout.barSize.width))
                *area +=
                    QRectF(span.origin.x, span.origin.y, span.size.width, span.size.height).toAlignedRect();
        }
        bench.paint(layout, chips, motion, area);
    }
}
BENCHMARK(BM_StripPaintFrameOfTwo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A long row scrolled halfway inside a bar 1600 points wide: only the chips in view cost anything.
void BM_StripPaintScrolled(benchmark::State& state) {
    StripBench bench(static_cast<int>(state.range(0)));
    const auto chips = bench.chips(bench.project());
    auto layout = bench.layout(chips);
    layout.scroll(1600, layout.contentWidth / 2, layout.slots.size());
    for (auto _ : state) {
        bench.paint(layout, chips);
    }
}
BENCHMARK(BM_StripPaintScrolled)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
