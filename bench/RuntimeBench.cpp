#include "SimBenchDesktop.h"

#include "runtime/AppRuntime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace wrenfold;
using bench::Desktop;
using bench::sizes;

// The runtime over the benchmark desktop, started and settled: what the program runs between the tracker and
// the views.
struct RuntimeDesktop : Desktop {
    std::unique_ptr<AppRuntime> runtime;

    explicit RuntimeDesktop(int windows) : Desktop(windows) {
        runtime = std::make_unique<AppRuntime>(AppRuntime::Services{.inventory = services(), .paths = paths},
                                               [] { return true; });
        runtime->start();
        settle();
    }
};

// Lower bound of a click: one copy of the published windows map.
void BM_WindowsMapCopy(benchmark::State& state) {
    RuntimeDesktop desktop(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        AppRuntime::Windows copy = desktop.runtime->snapshot().windows;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_WindowsMapCopy)->Apply(sizes);

// A single change as the program sees it: one window retitled, read and reconciled by the tracker, and the
// snapshot published through the runtime (title settling, launch sessions, feedback).
void BM_RuntimeSingleChange(benchmark::State& state) {
    RuntimeDesktop desktop(static_cast<int>(state.range(0)));
    const auto window = desktop.numbers[desktop.numbers.size() / 2];
    long change = 0;
    for (auto _ : state) {
        desktop.desktop.setTitle(window, "Changed " + std::to_string(++change));
        desktop.settle();
    }
}
BENCHMARK(BM_RuntimeSingleChange)->Apply(sizes);

// A chip click on the main thread: the toggle planned against the snapshot, its optimistic state recorded and
// the action handed to the window-action queue. The action itself and the inventory change it causes run
// outside the measurement.
void BM_Click(benchmark::State& state) {
    RuntimeDesktop desktop(static_cast<int>(state.range(0)));
    const auto window = WindowID::forWindowNumber(desktop.numbers[desktop.numbers.size() / 2]);
    for (auto _ : state) {
        desktop.runtime->performIntent(UserIntentAction::toggle, window);
        state.PauseTiming();
        desktop.settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Click)->Apply(sizes);

} // namespace
