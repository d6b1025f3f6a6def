// The loader against what a load cannot avoid, for several shapes and sizes of
// collection in one run (collection_generator.h), and several threads loading at
// once. Time only: nothing here asserts a speed. S is the shape, N the presets.
//
//   parse_walk/S/N      pugixml load_file with the loader's options, reading what the loader reads
//   records/S/N         one preset-sized object per preset, its record written once
//   floor/S/N           parse_walk and records in one footprint: the records made during
//                       the walk, while the document is alive, as a load holds both
//   contract_floor/S/N  the least work a correct loader does for a host (contract_floor.h):
//                       the parse and walk, the host calls of the library's load with the
//                       same bytes, one object and record per preset; integers by a digit
//                       loop (contract_floor_from_chars: by std::from_chars). Checked against
//                       the library before the run, through a recording host (floor_check.h)
//   load_free_host/S/N  loadPresetCollection linked with a host that costs nothing
//   load_standin/S/N    loadPresetCollection of the built library through the stand-in Kestrin
//   load_threads/S/N    load_free_host on 1, 2 and 4 threads at once, each loading its own
//                       collection (items_per_second: presets); on Windows only with
//                       --thread-sizes, since only Wine runs it here (see docs/performance.md)
//   floor_threads/S/N   floor the same way: how far the memory and the caches let any
//                       loader scale
//
// bench/summarize.py turns the JSON output into per-preset times and ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "baselines.h"
#include "bench_options.h"
#include "collection_files.h"
#include "contract_floor.h"
#include "fault_counter.h"
#include "floor_check.h"
#include "free_host.h"
#include "heap_mode.h"
#include "host_recording.h"
#include "standin_library.h"
#include "varnix/kestrin/logger.h"
#include "varnix/varnix.h"

namespace VarnixBench {
namespace {

void countPresets(benchmark::State& state, std::size_t presets) {
    state.counters["presets"] = static_cast<double>(presets);
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(presets));
    if (state.threads() > 1) return;  // items_per_second then gives the total rate
    // Seconds per preset, from the time of one iteration.
    state.counters["per_preset"] = benchmark::Counter(static_cast<double>(presets),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

using BaselineFn = int64_t (*)(const char* path);

void parseWalk(benchmark::State& state, BaselineFn baseline, const std::string* path, std::size_t presets) {
    FaultCounter faults(state);
    for (auto _ : state) {
        if (baseline(path->c_str()) != static_cast<int64_t>(presets)) {
            state.SkipWithError("the collection did not parse to the expected presets");
            return;
        }
    }
    faults.report(presets);
    countPresets(state, presets);
}

void records(benchmark::State& state, std::size_t presets) {
    FaultCounter faults(state);
    for (auto _ : state) allocateRecords(presets);
    faults.report(presets);
    countPresets(state, presets);
}

bool loadOnce(LoadPresetCollectionFn load, const char* path, std::size_t presets) {
    Varnix::IPresetCollection* collection = nullptr;
    if (load(path, &collection) != Varnix::OK) return false;
    const bool complete = collection->getCount() == static_cast<int32_t>(presets);
    collection->release();
    return complete;
}

void loadWith(benchmark::State& state, LoadPresetCollectionFn load, const std::string* path, std::size_t presets) {
    FaultCounter faults(state);
    for (auto _ : state) {
        if (!loadOnce(load, path->c_str(), presets)) {
            state.SkipWithError("the load failed or lost presets");
            return;
        }
    }
    faults.report(presets);
    countPresets(state, presets);
}

void contractFloor(benchmark::State& state, FloorIntegers integers, const std::string* path, std::size_t presets) {
    FaultCounter faults(state);
    for (auto _ : state) {
        Varnix::IPresetCollection* collection = loadContractFloor(path->c_str(), integers);
        const bool complete = collection && collection->getCount() == static_cast<int32_t>(presets);
        if (collection) collection->release();
        if (!complete) {
            state.SkipWithError("the contract floor failed or lost presets");
            return;
        }
    }
    faults.report(presets);
    countPresets(state, presets);
}

// The stand-in library must reach its own Kestrin, not this binary's free host.
void requireOwnHost(const StandinLibrary& library, const std::string& path) {
    const HostRecording recording;
    Varnix::IPresetCollection* collection = nullptr;
    if (library.loadPresetCollection(path.c_str(), &collection) == Varnix::OK) collection->release();
    if (!recording.events().empty())
        throw std::runtime_error("libvarnix.so called the benchmark's host instead of libkestrin.so");
}

// Both floors give the host what the library gives, on every shape of the run (at
// its smallest size: what is compared depends on the shape, not on the size). A
// difference fails the run: its floor figures measured something else.
void requireFloorsMatchLibrary(const BenchOptions& options, const CollectionFiles& files) {
    const std::size_t smallest = *std::min_element(options.sizes.begin(), options.sizes.end());
    for (CollectionShape shape : options.shapes) {
        const std::string& path = files.pathFor(smallest, shape);
        for (FloorIntegers integers : {FloorIntegers::DigitLoop, FloorIntegers::FromChars})
            requireFloorMatchesLibrary(path.c_str(), ::loadPresetCollection, integers);
    }
}

// 1, 2 and 4 threads at once, each with a load of its own; the rate is over all of them.
void onThreads(benchmark::internal::Benchmark* benchmark) {
    benchmark->Threads(1)->Threads(2)->Threads(4)->UseRealTime();
}

void registerBenchmarks(const BenchOptions& options, const CollectionFiles& files, const StandinLibrary& standin) {
    for (CollectionShape shape : options.shapes) {
        for (std::size_t presets : options.sizes) {
            const std::string* path = &files.pathFor(presets, shape);
            const std::string name = std::string("/") + shapeName(shape) + "/" + std::to_string(presets);
            benchmark::RegisterBenchmark(("parse_walk" + name).c_str(), parseWalk, parseAndWalk, path, presets);
            benchmark::RegisterBenchmark(("records" + name).c_str(), records, presets);
            benchmark::RegisterBenchmark(("floor" + name).c_str(), parseWalk, parseWalkWithRecords, path, presets);
            benchmark::RegisterBenchmark(("contract_floor" + name).c_str(), contractFloor, FloorIntegers::DigitLoop,
                                         path, presets);
            benchmark::RegisterBenchmark(("contract_floor_from_chars" + name).c_str(), contractFloor,
                                         FloorIntegers::FromChars, path, presets);
            benchmark::RegisterBenchmark(("load_free_host" + name).c_str(), loadWith, ::loadPresetCollection, path,
                                         presets);
            benchmark::RegisterBenchmark(("load_standin" + name).c_str(), loadWith, standin.loadPresetCollection,
                                         path, presets);
        }
    }
    for (CollectionShape shape : options.threadShapes) {
        for (std::size_t presets : options.threadSizes) {
            const std::string* path = &files.pathFor(presets, shape);
            const std::string name = std::string("_threads/") + shapeName(shape) + "/" + std::to_string(presets);
            onThreads(benchmark::RegisterBenchmark(("floor" + name).c_str(), parseWalk, parseWalkWithRecords, path,
                                                   presets));
            onThreads(benchmark::RegisterBenchmark(("load" + name).c_str(), loadWith, ::loadPresetCollection, path,
                                                   presets));
        }
    }
}

int run(int argc, char** argv) {
    BenchOptions options;
    if (!takeBenchOptions(argc, argv, options)) return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    if (options.keepHeap) keepFreedHeapMemory();
    if (!options.warningRecords) setFreeLoggerLevel(Kestrin::LOG_ERROR);
    const CollectionFiles files(options.sizes, options.collectionShapes());
    const StandinLibrary standin(VARNIX_LIBRARY_PATH);
    requireOwnHost(standin, files.pathFor(options.sizes.front(), options.collectionShapes().front()));
    registerBenchmarks(options, files, standin);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // After the runs: the check's many small blocks would change the heap the runs
    // start from (and callgrind's counts of malloc with it).
    requireFloorsMatchLibrary(options, files);
    return 0;
}

}  // namespace
}  // namespace VarnixBench

int main(int argc, char** argv) {
    try {
        return VarnixBench::run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "varnix_bench: %s\n", error.what());
        return 1;
    }
}
