#pragma once

#include <benchmark/benchmark.h>

namespace wrenfold::bench {

// The desktop sizes the pipeline and strip-order benchmarks run at.
inline void sizes(benchmark::internal::Benchmark* bench) {
    for (const int windows : {10, 100, 1000, 5000})
        bench->Arg(windows);
    bench->Unit(benchmark::kMicrosecond);
}

} // namespace wrenfold::bench
