#include "platform/ExactJson.h"

#include <benchmark/benchmark.h>

namespace {

// One window-inventory-sized line: the writer runs for every logged event.
void BM_ExactJsonWriteLine(benchmark::State& state) {
    nlohmann::json line = {
        {"ts", "2026-01-01T00:00:00.000Z"},
        {"event", "seatCreated"},
        {"seq", 42},
        {"payload", {{"bundleID", "com.example.app"}, {"x", 12.5}, {"title", "a/b \"c\""}}}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(wrenfold::platform::exactjson::write(line));
    }
}
BENCHMARK(BM_ExactJsonWriteLine);

} // namespace
