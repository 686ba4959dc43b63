#include "BenchSizes.h"
#include "StripOrderChips.h"

#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/ManualDispatchQueues.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/VirtualClock.h"
#include "stores/StripOrderStore.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace wrenfold;

// A store's surroundings: chips spread over chips/5 applications, the first one head-preferred and two others
// kept.
struct StoreSurroundings {
    const StripOrderStore::KeySet head{"com.example.app0"};
    const std::vector<std::string> kept{"com.example.app1", "com.example.app2"};
    platform::VirtualClock clock;
    platform::ManualDispatchQueues queues;
    platform::CapturingSystemLog log;
    WindowInventoryAnomalyLog inventoryLog{WindowInventoryLogConfiguration{}, queues, clock, log, "bench"};

    std::unique_ptr<StripOrderStore> makeStore(platform::UserDefaults& defaults) {
        return std::make_unique<StripOrderStore>(
            defaults, clock,
            StripOrderStore::Providers{
                .keptIDs = [this] { return StripOrderStore::KeySet(kept.begin(), kept.end()); },
                .stableKeptOrder = [this] { return kept; },
                .bootTime = [] { return std::int64_t{1000}; },
            },
            inventoryLog);
    }
};

// The whole first projection of the strip order, as when the program starts on a busy desktop: every chip is
// new, and the placement committed to memory and settings.
void BM_StripOrderStoreFirstProjection(benchmark::State& state) {
    const bench::StripOrderChips chips(static_cast<int>(state.range(0)));
    StoreSurroundings around;
    for (auto _ : state) {
        state.PauseTiming();
        platform::MemoryUserDefaults defaults;
        const auto store = around.makeStore(defaults);
        state.ResumeTiming();
        store->project(chips.live, chips.keys, around.head, std::nullopt);
        benchmark::DoNotOptimize(store->liveOrder());
        state.PauseTiming();
        around.queues.drainAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StripOrderStoreFirstProjection)->Apply(bench::sizes);

// One window opened or closed on a strip whose order is committed: the projection the strip shows, then the
// commit of the placement.
void BM_StripOrderStoreChange(benchmark::State& state) {
    const bench::StripOrderChips chips(static_cast<int>(state.range(0)));
    StoreSurroundings around;
    const auto& head = around.head;
    platform::MemoryUserDefaults defaults;
    const auto store = around.makeStore(defaults);
    store->project(chips.live, chips.keys, head, std::nullopt);
    auto changed = chips.live;
    changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(changed.size() / 2), "cgw-new");
    auto keys = chips.keys;
    keys.emplace("cgw-new", "com.example.app3");
    bool opened = false;
    for (auto _ : state) {
        opened = !opened;
        const auto& live = opened ? changed : chips.live;
        const auto& liveKeys = opened ? keys : chips.keys;
        benchmark::DoNotOptimize(store->projectedOrder(live, liveKeys, head));
        store->project(live, liveKeys, head, std::nullopt);
        state.PauseTiming();
        around.queues.drainAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StripOrderStoreChange)->Apply(bench::sizes);

} // namespace
