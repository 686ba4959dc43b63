#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/ManualDispatchQueues.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/VirtualClock.h"
#include "stores/StripOrderStore.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace wrenfold;

// The whole first projection of the strip order, as when the program starts on a busy desktop: every chip is
// new, spread over chips/5 applications, two of them kept, and the placement committed to memory and
// settings.
void BM_StripOrderStoreFirstProjection(benchmark::State& state) {
    const auto chips = static_cast<int>(state.range(0));
    const int applications = std::max(1, chips / 5);
    std::vector<std::string> live;
    StripOrderStore::AppKeys keys;
    for (int i = 0; i < chips; ++i) {
        live.push_back("tabgrp-" + std::to_string(i));
        keys.emplace(live.back(), "com.example.app" + std::to_string(i % applications));
    }
    const StripOrderStore::KeySet head{"com.example.app0"};
    const std::vector<std::string> kept{"com.example.app1", "com.example.app2"};
    platform::VirtualClock clock;
    platform::ManualDispatchQueues queues;
    platform::CapturingSystemLog log;
    WindowInventoryAnomalyLog inventoryLog{WindowInventoryLogConfiguration{}, queues, clock, log, "bench"};
    for (auto _ : state) {
        state.PauseTiming();
        platform::MemoryUserDefaults defaults;
        StripOrderStore store(
            defaults, clock,
            StripOrderStore::Providers{
                .keptIDs = [&] { return StripOrderStore::KeySet(kept.begin(), kept.end()); },
                .stableKeptOrder = [&] { return kept; },
                .bootTime = [] { return std::int64_t{1000}; },
            },
            inventoryLog);
        state.ResumeTiming();
        store.project(live, keys, head, std::nullopt);
        benchmark::DoNotOptimize(store.liveOrder());
        state.PauseTiming();
        queues.drainAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StripOrderStoreFirstProjection)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
