/*
 * Separates the benchmark's own command-line options from those of Google Benchmark. The parser
 * offers each argument to the helpers in turn, stores what they recognise and moves the rest to
 * the front of argv, so it has to run before the benchmark library reads the arguments. A bad
 * value ends the parsing with a message on stderr. Once the arguments are read, the thread sizes
 * are checked against the sizes.
 */
#include "bench_options.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "collection_files.h"
#include "heap_mode.h"

namespace VarnixBench {
namespace {

void printUsage() {
    std::printf(
        "usage: varnix_bench [--sizes=N,N,...] [--shapes=S,S,...] [--thread-sizes=N,N,...]\n"
        "                    [--thread-shapes=S,S,...] [--keep-heap] [--no-warning-records]\n"
        "                    [benchmark options]\n"
        "  --sizes          preset counts of the collections (default 1000,20000,100000)\n"
        "  --shapes         shapes of the collections: mixed, full, sparse, unmatched, long\n"
        "                   (default all; see bench/collection_generator.h)\n"
        "  --thread-sizes   preset counts loaded by 1, 2 and 4 threads at once (default 1000,20000;\n"
        "                   none on Windows, where Wine's heap serialises them); each must also be\n"
        "                   one of --sizes\n"
        "  --thread-shapes  shapes of the collections the threads load (default mixed,full)\n"
        "  --keep-heap      the C heap keeps freed memory instead of giving it back to the system,\n"
        "                   in every thread's arena, so repeated iterations reuse mapped pages\n"
        "                   instead of faulting new ones in (glibc only)\n"
        "  --no-warning-records  the cost-free host's logger takes errors only, so the loads of\n"
        "                   load_free_host and the contract floor ask for the logger and its level\n"
        "                   for each warning but build no record: what the records of a shape cost\n"
        "Google Benchmark options follow (--benchmark_repetitions, --benchmark_out, ...).\n\n");
}

// The counts after `prefix` in `argument`, into `target`; false if the prefix does not match.
bool takeCounts(const std::string& argument, const std::string& prefix, std::vector<std::size_t>& target,
                bool& valid) {
    // Searching backwards from position 0 can match only at the start of the argument, so this is
    // a prefix test that does not scan the rest.
    if (argument.rfind(prefix, 0) != 0) return false;
    target = parseCounts(argument.substr(prefix.size()));
    // The flag is written only when the prefix matched; an argument that belongs to another option
    // leaves it as it was.
    valid = !target.empty();
    if (!valid)
        std::fprintf(stderr, "varnix_bench: '%s' is not a comma-separated list of positive counts\n",
                     argument.c_str());
    return true;
}

// The shapes after `prefix` in `argument`, into `target`; false if the prefix does not match.
bool takeShapes(const std::string& argument, const std::string& prefix, std::vector<CollectionShape>& target,
                bool& valid) {
    if (argument.rfind(prefix, 0) != 0) return false;
    target = parseShapes(argument.substr(prefix.size()));
    valid = !target.empty();
    if (!valid)
        std::fprintf(stderr,
                     "varnix_bench: '%s' is not a comma-separated list of shapes (mixed, full, sparse, unmatched, "
                     "long)\n",
                     argument.c_str());
    return true;
}

// An empty list of thread sizes passes, as there is nothing to look up.
bool threadSizesAreSizes(const BenchOptions& options) {
    for (std::size_t presets : options.threadSizes) {
        if (std::find(options.sizes.begin(), options.sizes.end(), presets) == options.sizes.end()) {
            std::fprintf(stderr, "varnix_bench: thread size %zu is not one of --sizes\n", presets);
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<CollectionShape> BenchOptions::collectionShapes() const {
    std::vector<CollectionShape> all = shapes;
    // Without thread sizes no thread run takes place, so the thread shapes need no collections.
    if (threadSizes.empty()) return all;
    for (CollectionShape shape : threadShapes) {
        // Only shapes not yet in the list are added: sparse alone with the default thread shapes
        // gives sparse, mixed, full.
        if (std::find(all.begin(), all.end(), shape) == all.end()) all.push_back(shape);
    }
    return all;
}

bool takeBenchOptions(int& argc, char** argv, BenchOptions& options) {
    // Slot 0 holds the program name and is kept, so the first argument left over goes to slot 1.
    int kept = 1;
    bool valid = true;
    for (int i = 1; i < argc && valid; ++i) {
        const std::string argument = argv[i];
        // Each helper returns true once its prefix matches, even for a bad list; the loop
        // condition then sees the cleared flag and stops.
        if (takeCounts(argument, "--sizes=", options.sizes, valid)) continue;
        if (takeCounts(argument, "--thread-sizes=", options.threadSizes, valid)) continue;
        if (takeShapes(argument, "--shapes=", options.shapes, valid)) continue;
        if (takeShapes(argument, "--thread-shapes=", options.threadShapes, valid)) continue;
        if (argument == "--keep-heap") {
            options.keepHeap = true;
            if (!heapCanKeepFreedMemory()) {
                std::fprintf(stderr, "varnix_bench: --keep-heap needs glibc's heap; this build has another\n");
                valid = false;
            }
            continue;
        }
        if (argument == "--no-warning-records") {
            options.warningRecords = false;
            continue;
        }
        // Help is not consumed: it falls through to the line below and stays in argv, so Google
        // Benchmark sees it too.
        if (argument == "--help" || argument == "-h") printUsage();
        // The write position never passes the read position, so no unread argument is overwritten.
        // A program name, one size option and one benchmark option leave argc at 2.
        argv[kept++] = argv[i];
    }
    argc = kept;
    // The size check waits for the end of the loop because --sizes may come after --thread-sizes
    // on the command line.
    return valid && threadSizesAreSizes(options);
}

}  // namespace VarnixBench
