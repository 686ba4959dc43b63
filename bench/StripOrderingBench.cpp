#include "BenchSizes.h"
#include "StripOrderChips.h"

#include "model/StripOrdering.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace wrenfold;

// The first placement of a strip order: every chip is new, spread over chips/5 applications, as when the
// program starts on a busy desktop.
void BM_StripOrderFirstPlacement(benchmark::State& state) {
    const bench::StripOrderChips chips(static_cast<int>(state.range(0)));
    const StripOrdering::KeySet head{"com.example.app0"};
    const StripOrdering::KeptRanks ranks{{"com.example.app1", 0}, {"com.example.app2", 1}};
    for (auto _ : state)
        benchmark::DoNotOptimize(StripOrdering::place({}, chips.live, chips.keys, head, ranks));
}
BENCHMARK(BM_StripOrderFirstPlacement)->Apply(bench::sizes);

} // namespace
