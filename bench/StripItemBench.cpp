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

} // namespace
