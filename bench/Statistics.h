#pragma once
// Minimum and maximum beside Google Benchmark's mean, median and deviation,
// for runs with --benchmark_repetitions=N (the figures worth quoting on a
// shared machine are min / median / max of several repetitions).
//
//   BENCHMARK(BM_Something)->Apply(tn_bench::MinMax);

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace tn_bench {

inline void MinMax(benchmark::internal::Benchmark* b)
{
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    b->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

}  // namespace tn_bench
