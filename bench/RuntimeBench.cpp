#include "SimBenchDesktop.h"

#include "runtime/AppRuntime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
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

    explicit RuntimeDesktop(int windows) : RuntimeDesktop(windows, std::max(1, windows / 5), false) {}
    // `tellsMoves`: the desktop tells when its answers may have moved, as the X11 one does.
    RuntimeDesktop(int windows, int applications, bool tellsMoves) : Desktop(windows, applications) {
        keptReads = tellsMoves;
        runtime = std::make_unique<AppRuntime>(AppRuntime::Services{.inventory = services(), .paths = paths},
                                               [] { return true; });
        runtime->start();
        settleSeed(runtime->tracker());
    }
};

// The desktop sizes a single change is measured at: the X11 comparison's 50 and 200 windows and the large
// ones.
void changeSizes(benchmark::internal::Benchmark* bench) {
    for (const int windows : {50, 200, 1000, 5000})
        bench->Arg(windows);
    bench->Unit(benchmark::kMicrosecond);
}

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
    desktop.measureRetitles(state);
}
BENCHMARK(BM_RuntimeSingleChange)->Apply(changeSizes);

// A change that leaves every title as it was: two applications brought to the front in turn, each
// activation read, reconciled and published through the runtime.
void BM_RuntimeFocusChange(benchmark::State& state) {
    RuntimeDesktop desktop(static_cast<int>(state.range(0)));
    std::size_t turn = 0;
    for (auto _ : state) {
        desktop.desktop.activateApplication(desktop.pids[++turn % 2 == 0 ? 0 : desktop.pids.size() - 1]);
        desktop.settle();
    }
}
BENCHMARK(BM_RuntimeFocusChange)->Apply(changeSizes);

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

// One application holding every window of the desktop, which tells when its answers may have moved as the X11
// one does: one window of it opens, is retitled or closes, and all that sets off is settled. What grows with
// the application's window count here is work done again for windows that did not change.
struct OneApplicationDesktop : RuntimeDesktop {
    explicit OneApplicationDesktop(int windows) : RuntimeDesktop(windows, 1, true) {}

    platform::WindowNumber open(int i) {
        platform::SimDesktop::WindowSpec window;
        window.owner = pids.front();
        window.title = "Arrival " + std::to_string(i);
        window.frame = platform::Rect(40, 40, 640, 480);
        const auto number = desktop.openWindow(window);
        pass();
        return number;
    }
    void close(platform::WindowNumber number) {
        desktop.closeWindow(number);
        pass();
    }
    // A fifth of a second: past the notification's read, short of the periodic pass.
    void pass() {
        scheduler.advance(0.2);
        settle();
    }
};

void oneApplicationSizes(benchmark::internal::Benchmark* bench) {
    for (const int windows : {100, 1000, 5000})
        bench->Arg(windows);
    bench->Unit(benchmark::kMicrosecond);
}

// A new window of the one application: its notification read, reconciled and published.
void BM_OneApplicationWindowArrives(benchmark::State& state) {
    OneApplicationDesktop desktop(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        const auto number = desktop.open(++i);
        state.PauseTiming();
        desktop.close(number);
        desktop.log.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OneApplicationWindowArrives)->Apply(oneApplicationSizes);

// One window of the one application retitled.
void BM_OneApplicationWindowRetitled(benchmark::State& state) {
    OneApplicationDesktop desktop(static_cast<int>(state.range(0)));
    const auto window = desktop.numbers[desktop.numbers.size() / 2];
    int i = 0;
    for (auto _ : state) {
        desktop.desktop.setTitle(window, "Retitled " + std::to_string(++i));
        desktop.pass();
        state.PauseTiming();
        desktop.log.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OneApplicationWindowRetitled)->Apply(oneApplicationSizes);

// One window of the one application closed.
void BM_OneApplicationWindowCloses(benchmark::State& state) {
    OneApplicationDesktop desktop(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto number = desktop.open(++i);
        desktop.log.clear();
        state.ResumeTiming();
        desktop.close(number);
    }
}
BENCHMARK(BM_OneApplicationWindowCloses)->Apply(oneApplicationSizes);

// The resident set of this process in KiB, from the kernel's own count (a measuring tool's read, not the
// program's).
double residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4.0;
}

// A long demo run: 10,000 windows opened and closed one after another on a desktop of 100, each change read,
// reconciled and published, with time passing so that every clock that forgets a closed window runs out.
// Reports the resident memory after the first 1,000 cycles (warm) and its growth over the 9,000 after.
void BM_OpenCloseCycles(benchmark::State& state) {
    RuntimeDesktop desktop(100);
    const auto owner = desktop.pids.front();
    const auto cycle = [&](int i) {
        platform::SimDesktop::WindowSpec window;
        window.owner = owner;
        window.title = "Transient " + std::to_string(i);
        window.frame = platform::Rect(100, 100, 640, 480);
        const auto number = desktop.desktop.openWindow(window);
        desktop.scheduler.advance(0.2);
        desktop.settle();
        desktop.desktop.closeWindow(number);
        desktop.scheduler.advance(0.2);
        desktop.settle();
        // The captured log is the measuring harness's, not the program's memory.
        desktop.log.clear();
    };
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            cycle(i);
        // Past every absence memory, so the last warm-up windows are forgotten too.
        desktop.scheduler.advance(10.0);
        desktop.settle();
        const double warm = residentKiB();
        for (int i = 1000; i < 10000; ++i)
            cycle(i);
        desktop.scheduler.advance(10.0);
        desktop.settle();
        state.counters["warmRssKiB"] = warm;
        state.counters["growthKiB"] = residentKiB() - warm;
    }
}
BENCHMARK(BM_OpenCloseCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
