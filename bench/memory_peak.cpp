// Peak memory of one kind of work, one kind per process so that the resident
// high-water mark belongs to that work alone.
//
//   varnix_bench_memory write FOLDER SHAPE N... writes FOLDER/collection-SHAPE-N.xml for each N
//                                               (shapes: collection_generator.h)
//   varnix_bench_memory measure KIND SHAPE FILE N
//                                               runs KIND once on FILE (N presets of SHAPE) and
//                                               prints one JSON line
//
// KIND is parse (pugixml load_file and the loader's walk), records (N preset-sized
// objects with their records) or load (loadPresetCollection with the cost-free host,
// then the collection's release). Each peaks before it frees anything: with the
// document, all records, or the document and the whole collection alive.
// Two measures: the exact high-water mark of heap bytes in use, counted in operator
// new/delete and pugixml's memory hooks, and the growth of the resident set's
// high-water mark (getrusage ru_maxrss) across the work.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "baselines.h"
#include "collection_files.h"
#include "collection_generator.h"
#include "heap_meter.h"
#include "varnix/varnix.h"

namespace VarnixBench {
namespace {

int usage(FILE* to) {
    std::fprintf(to,
                 "usage: varnix_bench_memory write FOLDER mixed|full|sparse|unmatched|long N...\n"
                 "       varnix_bench_memory measure parse|records|load SHAPE FILE N\n"
                 "Prints one JSON line per measure: peak heap bytes and resident high-water growth.\n");
    return to == stdout ? 0 : 2;
}

bool loadAndRelease(const char* path, std::size_t presets) {
    Varnix::IPresetCollection* collection = nullptr;
    if (loadPresetCollection(path, &collection) != Varnix::OK) return false;
    const bool complete = collection->getCount() == static_cast<int32_t>(presets);
    collection->release();
    return complete;
}

bool runKind(const std::string& kind, const char* path, std::size_t presets) {
    if (kind == "parse") return parseAndWalk(path) == static_cast<int64_t>(presets);
    if (kind == "records") {
        allocateRecords(presets);
        return true;
    }
    if (kind == "load") return loadAndRelease(path, presets);
    return false;
}

int measure(const std::string& kind, const char* shape, const char* path, std::size_t presets) {
    meterPugixml();
    const long residentBefore = residentPeakKilobytes();
    resetHeapPeak();
    const std::size_t heapBefore = heapBytesInUse();
    if (!runKind(kind, path, presets)) {
        std::fprintf(stderr, "varnix_bench_memory: %s of %s failed (is it a collection of %zu presets?)\n",
                     kind.c_str(), path, presets);
        return 1;
    }
    std::printf("{\"kind\": \"%s\", \"shape\": \"%s\", \"presets\": %zu, \"peak_heap_bytes\": %zu, \"resident_growth_bytes\": %ld}\n",
                kind.c_str(), shape, presets, heapPeakBytes() - heapBefore,
                (residentPeakKilobytes() - residentBefore) * 1024);
    return 0;
}

int write(const std::string& folder, const std::string& shapeText, int countArgs, char** counts) {
    const std::optional<CollectionShape> shape = shapeNamed(shapeText);
    if (!shape) return usage(stderr);
    for (int i = 0; i < countArgs; ++i) {
        const std::vector<std::size_t> parsed = parseCounts(counts[i]);
        if (parsed.size() != 1) return usage(stderr);
        const std::string path = folder + "/collection-" + shapeText + "-" + counts[i] + ".xml";
        if (!writeCollectionFile(path, parsed.front(), *shape)) {
            std::fprintf(stderr, "varnix_bench_memory: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace
}  // namespace VarnixBench

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return VarnixBench::usage(stdout);
    if (argc >= 5 && std::strcmp(argv[1], "write") == 0)
        return VarnixBench::write(argv[2], argv[3], argc - 4, argv + 4);
    if (argc == 6 && std::strcmp(argv[1], "measure") == 0 && VarnixBench::shapeNamed(argv[3])) {
        const std::vector<std::size_t> presets = VarnixBench::parseCounts(argv[5]);
        if (presets.size() == 1) return VarnixBench::measure(argv[2], argv[3], argv[4], presets.front());
    }
    return VarnixBench::usage(stderr);
}
