#include "model/StripOrdering.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace wrenfold;

// The first placement of a strip order: every chip is new, spread over chips/5 applications, as when the
// program starts on a busy desktop.
void BM_StripOrderFirstPlacement(benchmark::State& state) {
    const auto chips = static_cast<int>(state.range(0));
    const int applications = std::max(1, chips / 5);
    std::vector<std::string> live;
    StripOrdering::AppKeys keys;
    for (int i = 0; i < chips; ++i) {
        live.push_back("tabgrp-" + std::to_string(i));
        keys.emplace(live.back(), "com.example.app" + std::to_string(i % applications));
    }
    const StripOrdering::KeySet head{"com.example.app0"};
    const StripOrdering::KeptRanks ranks{{"com.example.app1", 0}, {"com.example.app2", 1}};
    for (auto _ : state)
        benchmark::DoNotOptimize(StripOrdering::place({}, live, keys, head, ranks));
}
BENCHMARK(BM_StripOrderFirstPlacement)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
