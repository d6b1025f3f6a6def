// The command-line options of varnix_bench that are its own rather than Google Benchmark's.
#pragma once

#include <cstddef>
#include <vector>

namespace VarnixBench {

struct BenchOptions {
    std::vector<std::size_t> sizes = {100, 1000, 20000, 100000};
#if defined(_WIN32)
    std::vector<std::size_t> threadSizes;  // measured natively only
#else
    std::vector<std::size_t> threadSizes = {1000, 20000};
#endif
    bool keepHeap = false;
};

// Takes this program's options out of argv, leaving Google Benchmark's, and prints
// this program's part of the usage for --help. False, with a message, on a bad value.
bool takeBenchOptions(int& argc, char** argv, BenchOptions& options);

}  // namespace VarnixBench
