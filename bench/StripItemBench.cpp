#include "model/StripItem.h"

#include "BenchWindows.h"

#include <benchmark/benchmark.h>

namespace {

using namespace wrenfold;

// A busy desktop: `count` windows over twenty applications, every fifth window in a tab group. The strip
// rebuilds its items on every published snapshot.
VuzeSnapshot busyDesktop(int count) {
    VuzeSnapshot snapshot;
    for (int i = 0; i < count; ++i) {
        WindowRecord record = bench::busyWindow(i, "Document " + std::to_string(i));
        if (i % 5 == 0)
            record.groupID = "tabgrp-" + std::to_string(i / 10);
        snapshot.orderedWindowIDs.push_back(record.id);
        snapshot.windows.emplace(record.id, std::move(record));
    }
    return snapshot;
}

void BM_StripItemMakeItems(benchmark::State& state) {
    const VuzeSnapshot snapshot = busyDesktop(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(StripItem::makeItems(snapshot.windows, snapshot.orderedWindowIDs));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StripItemMakeItems)->Arg(10)->Arg(100)->Arg(400)->Complexity();

// One application's windows as one more arrives: every chip's count changes, so each is made again from the
// earlier chips, as the runtime does on a publication.
void BM_StripItemOneApplicationArrival(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    VuzeSnapshot snapshot;
    for (int i = 0; i < count; ++i) {
        WindowRecord record = bench::busyWindow(i * 20, "Document " + std::to_string(i));
        snapshot.orderedWindowIDs.push_back(record.id);
        snapshot.windows.emplace(record.id, std::move(record));
    }
    const WindowID arriving = snapshot.orderedWindowIDs.back();
    VuzeSnapshot before = snapshot;
    before.windows.erase(arriving);
    before.orderedWindowIDs.pop_back();
    const auto earlier = StripItem::makeSharedItems(before.windows, before.orderedWindowIDs, {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            StripItem::makeSharedItems(snapshot.windows, snapshot.orderedWindowIDs, earlier));
    }
}
BENCHMARK(BM_StripItemOneApplicationArrival)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
