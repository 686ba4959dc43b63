#include "SimBenchDesktop.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace wrenfold;
using bench::Desktop;
using bench::sizes;

// Lower bound: one copy of the whole window list from the window server.
void BM_WindowListCopy(benchmark::State& state) {
    Desktop desktop(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            desktop.desktop.windowServer().copyWindowList(platform::windowlist::optionAll, 0));
}
BENCHMARK(BM_WindowListCopy)->Apply(sizes);

// Lower bound: one plain copy of the published snapshot.
void BM_SnapshotCopy(benchmark::State& state) {
    Desktop desktop(static_cast<int>(state.range(0)));
    desktop.startTracker();
    desktop.tracker->publishChanges();
    for (auto _ : state) {
        VuzeSnapshot copy = desktop.tracker->published();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_SnapshotCopy)->Apply(sizes);

// The tracker's start: the seed scan admits every application and publishes the snapshot (in slices past a
// few dozen applications, each published).
void BM_TrackerStart(benchmark::State& state) {
    Desktop desktop(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        desktop.startTracker();
        state.PauseTiming();
        desktop.tracker.reset();
        for (const auto& app : desktop.desktop.workspace().runningApplications())
            desktop.elementCache.removeAll(app.pid);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TrackerStart)->Apply(sizes);

// A full inventory pass: the periodic pass with its reads on the main thread, so every tracked application is
// read and reconciled against one window list and the snapshot rebuilt.
void BM_FullPass(benchmark::State& state) {
    Desktop desktop(static_cast<int>(state.range(0)));
    desktop.environment.set("VUZE_EVENT_AX_ASYNC", "0");
    desktop.startTracker();
    for (auto _ : state) {
        desktop.tracker->periodicReconcile();
        desktop.settle();
    }
}
BENCHMARK(BM_FullPass)->Apply(sizes);

// A single change: one window retitled, its notification read and reconciled, the snapshot republished.
void BM_SingleChange(benchmark::State& state) {
    Desktop desktop(static_cast<int>(state.range(0)));
    desktop.startTracker();
    desktop.measureRetitles(state);
}
BENCHMARK(BM_SingleChange)->Apply(sizes);

// One frontmost poll on a desktop at rest: the frontmost application read and reconciled against the window
// list the server hands back unchanged, nothing published. What grows with the desktop here is work a tick
// repeats for nothing. With `keptReads` the desktop tells when its answers may have moved, as the X11 one
// does: the read is the kept one, and its round the settled one.
void pollFrontmostAtRest(benchmark::State& state, bool keptReads) {
    Desktop desktop(static_cast<int>(state.range(0)));
    desktop.keptReads = keptReads;
    desktop.desktop.activateApplication(desktop.pids[desktop.pids.size() / 2]);
    desktop.startTracker();
    for (auto _ : state) {
        desktop.tracker->pollFrontmost();
        desktop.settle();
    }
}
void BM_FrontmostPollAtRest(benchmark::State& state) {
    pollFrontmostAtRest(state, false);
}
BENCHMARK(BM_FrontmostPollAtRest)->Apply(sizes);
void BM_FrontmostPollAtRestKeptReads(benchmark::State& state) {
    pollFrontmostAtRest(state, true);
}
BENCHMARK(BM_FrontmostPollAtRestKeptReads)->Apply(sizes);

// The tracker at rest on two displays, the middle application frontmost.
void startAtRest(Desktop& desktop) {
    desktop.displayTable = {{{"left", {0, 0, 1920, 1080}, {0, 0, 1920, 1050}},
                             {"right", {1920, 0, 1920, 1080}, {1920, 0, 1920, 1080}}},
                            "left"};
    desktop.desktop.activateApplication(desktop.pids[desktop.pids.size() / 2]);
    desktop.startTracker();
}

// One periodic pass over a desktop at rest, between the reads that fall due after 30 s unread: the window
// list the server hands back unchanged, the seats re-keyed, the skip gate, the absent seats' catch-up and the
// candidate scan. What grows with the desktop here is work the pass repeats for nothing.
void BM_PassAtRest(benchmark::State& state) {
    Desktop desktop(static_cast<int>(state.range(0)));
    startAtRest(desktop);
    for (auto _ : state) {
        desktop.tracker->periodicReconcile();
        desktop.settle();
    }
}
BENCHMARK(BM_PassAtRest)->Apply(sizes);

// Five seconds at rest: one pass with the reads that fell due after 30 s unread (a sixth of the applications
// each time), and the frontmost polls meanwhile. With `keptReads` the desktop tells when its answers may have
// moved: the reads that fall due and the polls' are the kept ones, and their rounds the settled ones.
void restFiveSeconds(benchmark::State& state, bool keptReads) {
    Desktop desktop(static_cast<int>(state.range(0)));
    desktop.keptReads = keptReads;
    startAtRest(desktop);
    for (auto _ : state) {
        desktop.scheduler.advance(AppTracker::kReconcileInterval);
        desktop.settle();
    }
}
void BM_RestFiveSeconds(benchmark::State& state) {
    restFiveSeconds(state, false);
}
BENCHMARK(BM_RestFiveSeconds)->Apply(sizes);
void BM_PassAtRestDueReadsKept(benchmark::State& state) {
    restFiveSeconds(state, true);
}
BENCHMARK(BM_PassAtRestDueReadsKept)->Apply(sizes);

} // namespace
