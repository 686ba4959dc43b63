#pragma once

#include "BenchSizes.h"
#include "ForwardingAccessibility.h"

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

namespace wrenfold::bench {

// The simulated Accessibility telling when its answers may have moved, as the X11 desktop does: by the window
// list's generation, which every change of the simulated desktop moves. Reads at rest are then kept.
class TellingGenerations final : public testing::ForwardingAccessibility {
public:
    TellingGenerations(platform::Accessibility& inner, const platform::WindowServer& windows)
        : ForwardingAccessibility(inner), windows_(windows) {}
    std::optional<std::uint64_t> windowsGeneration(platform::Pid) const override {
        return windows_.windowListGeneration();
    }

private:
    const platform::WindowServer& windows_;
};

// The tracker over a simulated desktop of `windows` windows spread over `applications` applications
// (windows/5 unless given), on virtual time. Its pipeline is measured against two lower bounds in the same
// run: one copy of the window list and one plain copy of the published snapshot.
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
    std::vector<platform::Pid> pids;
    std::vector<platform::WindowNumber> numbers;
    // The displays the tracker keys its seats by; none unless a benchmark gives them.
    WindowDisplayAttribution::Table displayTable;
    TellingGenerations generations{desktop.accessibility(), desktop.windowServer()};
    // Whether the tracker's Accessibility tells its generation (set before the tracker is made).
    bool keptReads = false;
    std::unique_ptr<AppTracker> tracker;

    explicit Desktop(int windows) : Desktop(windows, std::max(1, windows / 5)) {}
    Desktop(int windows, int applications) {
        desktop.addDisplay({});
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

    AppTracker::Services services() {
        return AppTracker::Services{
            .clock = clock,
            .scheduler = scheduler,
            .queues = queues,
            .environment = environment,
            .systemLog = log,
            .workspace = desktop.workspace(),
            .accessibility =
                keptReads ? static_cast<platform::Accessibility&>(generations) : desktop.accessibility(),
            .windowServer = desktop.windowServer(),
            .displays = desktop.displays(),
            .processes = desktop.processes(),
            .inventoryLog = inventoryLog,
            .issueLog = issueLog,
            .elementCache = elementCache,
            .subscriptionInstanceIDs = std::make_shared<WindowSubscriptionInstanceIDs>(),
            .session = {"1.0", "1", "bench"},
            .printLine = nullptr,
            .displayTableProvider = displayTable.displays.empty()
                                        ? DisplayTableProvider()
                                        : DisplayTableProvider([this] { return displayTable; })};
    }

    void makeTracker() { tracker = std::make_unique<AppTracker>(services()); }
    // A tracker started and settled on the whole desktop.
    void startTracker() {
        makeTracker();
        tracker->start();
        settleSeed(*tracker);
    }

    // Settles, letting virtual time pass until the tracker's seed scan has read every application: past a few
    // dozen applications it reads them in slices a frame apart.
    void settleSeed(const AppTracker& seeding) {
        settle();
        while (seeding.isSeeding()) {
            scheduler.advance(AppAdmission::kSeedSliceInterval);
            settle();
        }
    }

    // The measured single change: the middle window retitled and everything it sets off settled.
    void measureRetitles(benchmark::State& state) {
        const auto window = numbers[numbers.size() / 2];
        long change = 0;
        for (auto _ : state) {
            desktop.setTitle(window, "Changed " + std::to_string(++change));
            settle();
        }
    }
};

} // namespace wrenfold::bench
