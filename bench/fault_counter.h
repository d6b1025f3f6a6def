// Minor page faults of the benchmark's thread during its timed loop, reported per
// preset: first touches of memory the heap got from the system, which is what
// bounds the time of the large collections. Linux only: Wine reports no page
// faults (GetProcessMemoryInfo counts none), so the Windows build has no counter.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

#if defined(__linux__)
#include <sys/resource.h>
#endif

namespace VarnixBench {

#if defined(__linux__)
class FaultCounter {
public:
    explicit FaultCounter(benchmark::State& benchmarkState) : state(benchmarkState), start(minorFaults()) {}

    void report(std::size_t presets) {
        const double perIteration =
            static_cast<double>(minorFaults() - start) / static_cast<double>(state.iterations());
        state.counters["faults_per_preset"] =
            benchmark::Counter(perIteration / static_cast<double>(presets), benchmark::Counter::kAvgThreads);
    }

private:
    static long minorFaults() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    }

    benchmark::State& state;
    long start;
};
#else
class FaultCounter {
public:
    explicit FaultCounter(benchmark::State&) {}
    void report(std::size_t) {}
};
#endif

}  // namespace VarnixBench
