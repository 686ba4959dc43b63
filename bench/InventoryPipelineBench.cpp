#include "accessibility/AXElementCache.h"
#include "diagnostics/IssueLog.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "inventory/AppTracker.h"
#include "platform/Environment.h"
#include "platform/Paths.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/ManualDispatchQueues.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace wrenfold;

// The tracker over a simulated desktop of `windows` windows spread over windows/5 applications, on virtual
// time. Its pipeline is measured against two lower bounds in the same run: one copy of the window list and
// one plain copy of the published snapshot.
struct Desktop {
    platform::VirtualClock clock;
    platform::VirtualScheduler scheduler{clock};
    platform::ManualDispatchQueues queues;
    platform::CapturingSystemLog log;
    platform::Environment environment;
    platform::Paths paths{"/nonexistent/wrenfold-bench", "/nonexistent/wrenfold-bench/run"};
    platform::SimDesktop desktop{clock, scheduler};
    WindowInventoryAnomalyLog inventoryLog{WindowInventoryLogConfiguration{}, queues, clock, log, "bench"};
    IssueLog issueLog{environment, paths, clock, scheduler, queues, log};
    AXElementCache elementCache;
    std::vector<platform::WindowNumber> numbers;
    std::unique_ptr<AppTracker> tracker;

    explicit Desktop(int windows) {
        desktop.addDisplay({});
        const int applications = std::max(1, windows / 5);
        std::vector<platform::Pid> pids;
        for (int i = 0; i < applications; ++i) {
            platform::SimDesktop::ApplicationSpec app;
            app.bundleIdentifier = "com.example.app" + std::to_string(i);
            app.localizedName = "App " + std::to_string(i);
            pids.push_back(desktop.launchApplication(app));
        }
        for (int i = 0; i < windows; ++i) {
            platform::SimDesktop::WindowSpec window;
            window.owner = pids[static_cast<std::size_t>(i % applications)];
            window.title = "Document " + std::to_string(i);
            window.frame = platform::Rect(10.0 * (i % 50), 20.0 * (i % 30), 800, 600);
            numbers.push_back(desktop.openWindow(window));
        }
        settle();
    }

    void settle() {
        while (queues.drainAll() + scheduler.runDue() > 0) {
        }
    }

    void makeTracker() {
        tracker = std::make_unique<AppTracker>(
            AppTracker::Services{.clock = clock,
                                 .scheduler = scheduler,
                                 .queues = queues,
                                 .environment = environment,
                                 .systemLog = log,
                                 .workspace = desktop.workspace(),
                                 .accessibility = desktop.accessibility(),
                                 .windowServer = desktop.windowServer(),
                                 .displays = desktop.displays(),
                                 .processes = desktop.processes(),
                                 .inventoryLog = inventoryLog,
                                 .issueLog = issueLog,
                                 .elementCache = elementCache,
                                 .subscriptionInstanceIDs = std::make_shared<WindowSubscriptionInstanceIDs>(),
                                 .session = {"1.0", "1", "bench"},
                                 .printLine = nullptr,
                                 .displayTableProvider = nullptr});
    }
};

void sizes(benchmark::internal::Benchmark* bench) {
    for (const int windows : {10, 100, 1000, 5000})
        bench->Arg(windows);
    bench->Unit(benchmark::kMicrosecond);
}

// Lower bound: one copy of the whole window list from the window server.
void BM_WindowListCopy(benchmark::State& state) {
    Desktop desktop(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            desktop.desktop.windowServer().copyWindowInfo(platform::windowlist::optionAll, 0));
}
BENCHMARK(BM_WindowListCopy)->Apply(sizes);

// Lower bound: one plain copy of the published snapshot.
void BM_SnapshotCopy(benchmark::State& state) {
    Desktop desktop(static_cast<int>(state.range(0)));
    desktop.makeTracker();
    desktop.tracker->start();
    desktop.settle();
    for (auto _ : state) {
        VuzeSnapshot copy = desktop.tracker->snapshot();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_SnapshotCopy)->Apply(sizes);

// The tracker's start: the seed scan admits every application and publishes the first snapshot.
void BM_TrackerStart(benchmark::State& state) {
    Desktop desktop(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        desktop.makeTracker();
        desktop.tracker->start();
        desktop.settle();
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
    desktop.makeTracker();
    desktop.tracker->start();
    desktop.settle();
    for (auto _ : state) {
        desktop.tracker->periodicReconcile();
        desktop.settle();
    }
}
BENCHMARK(BM_FullPass)->Apply(sizes);

// A single change: one window retitled, its notification read and reconciled, the snapshot republished.
void BM_SingleChange(benchmark::State& state) {
    Desktop desktop(static_cast<int>(state.range(0)));
    desktop.makeTracker();
    desktop.tracker->start();
    desktop.settle();
    const auto window = desktop.numbers[desktop.numbers.size() / 2];
    long change = 0;
    for (auto _ : state) {
        desktop.desktop.setTitle(window, "Changed " + std::to_string(++change));
        desktop.settle();
    }
}
BENCHMARK(BM_SingleChange)->Apply(sizes);

} // namespace
