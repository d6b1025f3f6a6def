// The command-line options of varnix_bench that are its own rather than Google Benchmark's.
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include "collection_generator.h"

namespace VarnixBench {

struct BenchOptions {
    std::vector<std::size_t> sizes = {1000, 20000, 100000};
    std::vector<CollectionShape> shapes = {std::begin(kAllShapes), std::end(kAllShapes)};
#if defined(_WIN32)
    std::vector<std::size_t> threadSizes;  // Wine's heap serialises threads: only when asked for
#else
    std::vector<std::size_t> threadSizes = {1000, 20000};
#endif
    std::vector<CollectionShape> threadShapes = {CollectionShape::Mixed, CollectionShape::Full};
    bool keepHeap = false;
    bool warningRecords = true;  // false: the free logger takes errors only

    // The shapes of every collection the run needs, each once: those of --shapes,
    // then those only the thread runs load.
    std::vector<CollectionShape> collectionShapes() const;
};

// Takes this program's options out of argv, leaving Google Benchmark's, and prints
// this program's part of the usage for --help. False, with a message, on a bad value.
bool takeBenchOptions(int& argc, char** argv, BenchOptions& options);

}  // namespace VarnixBench
