// varnix-inspect --check against the library's own load of the same file, and on
// documents made of one repeated mistake. Time only: nothing here asserts a speed.
//
//   library_load/N         loadPresetCollection of a collection of N presets, with the
//                          stand-in Kestrin as the host, then the collection's release
//   check/N                what --check does with the same file: read it once,
//                          inspect it (the library's observed load, the checks, the
//                          read-back) and render the FILE:LINE:COLUMN lines
//   check_<adversary>/F    --check on a document giving F findings of one kind
//   sarif_<adversary>/F    --format sarif on the same document: the results with their
//                          fingerprints (unknown_attribute puts every finding on one line)
//   check_<piece>/I        --check on a document with one value or name I items long
//   fix/N                  what --fix --check does with the collection of N presets:
//                          about 6,000 fixes at 20,000, scattered over a quarter of the
//                          presets, the fixed document inspected again (the self-check)
//   fix_few/N              the same collection with its fixes applied but one in a
//                          hundred of its FrameRate pairs written without ":1" again:
//                          about 40 fixes at 20,000
//   fix_fixable_number/F   --fix --check on a document with F fixes: every fix applied,
//                          the fixed document inspected again (the self-check)
//   fix_one_refused_fix/F  the same with one more fix, which the self-check refuses
//   fix_diff_<adversary>/F --fix --diff on the same documents: the fixes and the diff
//
//   varnix_bench_inspect [--sizes=N,N,...] [--findings=F,F,...] [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "adversarial_documents.h"
#include "collection_files.h"
#include "varnix_inspection/fix_engine.h"
#include "unified_diff.h"
#include "varnix_inspection/inspection.h"
#include "file_report.h"
#include "report_output.h"
#include "sarif_report.h"
#include "varnix/varnix.h"

namespace VarnixBench {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// What --check does for one FILE; the size of its output.
std::size_t checkFile(const std::string& path) {
    Varnix::Inspect::FileReport report;
    report.path = path;
    Varnix::Inspection::InspectOptions options;
    options.name = path;
    options.hostView = false;  // as varnix-inspect --check
    options.valueSpans = false;
    report.inspection = Varnix::Inspection::inspectDocument(readFile(path), options);
    return Varnix::Inspect::checkReport(report).size();
}

// What --format sarif does for one FILE; the size of its log.
std::size_t sarifFile(const std::string& path) {
    Varnix::Inspect::FileReport report;
    report.path = path;
    Varnix::Inspection::InspectOptions options;
    options.name = path;
    options.hostView = false;  // as varnix-inspect --format sarif
    options.valueSpans = false;
    report.inspection = Varnix::Inspection::inspectDocument(readFile(path), options);
    std::size_t written = 0;
    Varnix::Inspect::SarifLog log([&written](std::string_view piece) { written += piece.size(); });
    log.add(report);
    log.finish();
    return written;
}

// What --fix --check does for one FILE, but writing it: the fixes checked and
// applied, the report of the fixed document rendered; the size of that report.
std::size_t fixFile(const std::string& path) {
    Varnix::Inspection::FixOptions options;
    options.inspect.name = path;
    options.inspect.hostView = false;  // as varnix-inspect --fix --check
    Varnix::Inspection::FixOutcome fixed = Varnix::Inspection::fixDocument(readFile(path), options);
    Varnix::Inspect::FileReport report;
    report.path = path;
    report.inspection = std::move(fixed.after);
    return Varnix::Inspect::checkReport(report).size() + fixed.bytes.size();
}

// What --fix --diff does for one FILE: the fixes checked, the change as a unified diff.
std::size_t fixDiff(const std::string& path) {
    Varnix::Inspection::FixOptions options;
    options.inspect.name = path;
    options.inspect.hostView = false;
    const Varnix::Inspection::FixOutcome fixed = Varnix::Inspection::fixDocument(readFile(path), options);
    return Varnix::Inspect::unifiedDiff(fixed.textBefore, fixed.textAfter, path).size();
}

// The collection at `path` with its fixes applied, then one in `every` of the
// FrameRate pairs the fixes wrote ("30:1") written as a plain number again.
std::string withFewFixes(const std::string& path, std::size_t every) {
    Varnix::Inspection::FixOptions options;
    options.inspect.hostView = false;
    std::string bytes = Varnix::Inspection::fixDocument(readFile(path), options).bytes;
    const std::string pair = "<FrameRate>30:1</FrameRate>";
    std::size_t seen = 0;
    for (std::size_t at = bytes.find(pair); at != std::string::npos; at = bytes.find(pair, at + 1)) {
        if (seen++ % every == 0) bytes.replace(at, pair.size(), "<FrameRate>30</FrameRate>");
    }
    return bytes;
}

void perPreset(benchmark::State& state, std::size_t presets) {
    state.counters["presets"] = static_cast<double>(presets);
    state.counters["per_preset"] = benchmark::Counter(static_cast<double>(presets),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void libraryLoad(benchmark::State& state, const std::string* path, std::size_t presets) {
    for (auto _ : state) {
        Varnix::IPresetCollection* collection = nullptr;
        if (loadPresetCollection(path->c_str(), &collection) != Varnix::OK) {
            state.SkipWithError("the collection did not load");
            return;
        }
        benchmark::DoNotOptimize(collection->getCount());
        collection->release();
    }
    perPreset(state, presets);
}

void check(benchmark::State& state, const std::string* path, std::size_t presets) {
    for (auto _ : state) benchmark::DoNotOptimize(checkFile(*path));
    perPreset(state, presets);
}

void fix(benchmark::State& state, const std::string* path, std::size_t presets) {
    for (auto _ : state) benchmark::DoNotOptimize(fixFile(*path));
    perPreset(state, presets);
}

// `run` (checkFile or fixFile) on a document of `findings` findings, timed per finding.
void perFinding(benchmark::State& state, std::size_t (*run)(const std::string&), const std::string* path,
                std::size_t findings) {
    std::size_t bytes = 0;
    for (auto _ : state) bytes = run(*path);
    benchmark::DoNotOptimize(bytes);
    state.counters["findings"] = static_cast<double>(findings);
    state.counters["per_finding"] = benchmark::Counter(static_cast<double>(findings),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void checkAdversary(benchmark::State& state, const std::string* path, std::size_t findings) {
    perFinding(state, checkFile, path, findings);
}

void sarifAdversary(benchmark::State& state, const std::string* path, std::size_t findings) {
    perFinding(state, sarifFile, path, findings);
}

void fixAdversary(benchmark::State& state, const std::string* path, std::size_t findings) {
    perFinding(state, fixFile, path, findings);
}

void fixDiffAdversary(benchmark::State& state, const std::string* path, std::size_t findings) {
    perFinding(state, fixDiff, path, findings);
}

void checkLongPiece(benchmark::State& state, const std::string* path, std::size_t items) {
    std::size_t lines = 0;
    for (auto _ : state) lines = checkFile(*path);
    benchmark::DoNotOptimize(lines);
    state.counters["items"] = static_cast<double>(items);
    state.counters["output_bytes"] = static_cast<double>(lines);
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(items),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// --sizes= and --findings= are taken out of the arguments; the rest are Google Benchmark's.
std::vector<std::size_t> takeCounts(int& argc, char** argv, const char* option, std::vector<std::size_t> counts) {
    const std::size_t length = std::strlen(option);
    int kept = 1;
    for (int index = 1; index < argc; ++index) {
        if (std::strncmp(argv[index], option, length) == 0) {
            counts = parseCounts(argv[index] + length);
        } else {
            argv[kept++] = argv[index];
        }
    }
    argc = kept;
    return counts;
}

}  // namespace
}  // namespace VarnixBench

int main(int argc, char** argv) {
    using namespace VarnixBench;
    const std::vector<std::size_t> sizes = takeCounts(argc, argv, "--sizes=", {1000, 20000, 100000});
    const std::vector<std::size_t> findings = takeCounts(argc, argv, "--findings=", {2000, 20000});
    if (sizes.empty() || findings.empty()) {
        std::fprintf(stderr, "usage: varnix_bench_inspect [--sizes=N,N,...] [--findings=F,F,...] [benchmark options]\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    const CollectionFiles files(sizes);
    std::vector<std::string> adversarialPaths;
    adversarialPaths.reserve(8 * findings.size());
    for (std::size_t presets : sizes) {
        const std::string* path = &files.pathFor(presets);
        benchmark::RegisterBenchmark(("library_load/" + std::to_string(presets)).c_str(), libraryLoad, path, presets)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("check/" + std::to_string(presets)).c_str(), check, path, presets)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("fix/" + std::to_string(presets)).c_str(), fix, path, presets)
            ->Unit(benchmark::kMillisecond);
    }
    std::vector<std::string> fewFixesPaths;
    fewFixesPaths.reserve(sizes.size());
    for (std::size_t presets : sizes) {
        fewFixesPaths.push_back(files.pathFor(presets) + ".few-fixes.xml");
        std::ofstream(fewFixesPaths.back(), std::ios::binary) << withFewFixes(files.pathFor(presets), 100);
        benchmark::RegisterBenchmark(("fix_few/" + std::to_string(presets)).c_str(), fix, &fewFixesPaths.back(), presets)
            ->Unit(benchmark::kMillisecond);
    }
    const std::string folder = files.pathFor(sizes.front()) + ".adversarial-";
    for (Adversary adversary : {Adversary::DuplicateIds, Adversary::UnknownAttributes, Adversary::RepeatedCodec,
                                Adversary::FixableNumbers, Adversary::OneRefusedFix}) {
        for (std::size_t count : findings) {
            adversarialPaths.push_back(folder + adversaryName(adversary) + "-" + std::to_string(count) + ".xml");
            std::ofstream(adversarialPaths.back(), std::ios::binary) << adversarialDocument(adversary, count);
            const std::string named = std::string(adversaryName(adversary)) + "/" + std::to_string(count);
            if (adversary == Adversary::FixableNumbers || adversary == Adversary::OneRefusedFix) {
                benchmark::RegisterBenchmark(("fix_" + named).c_str(), fixAdversary, &adversarialPaths.back(), count)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("fix_diff_" + named).c_str(), fixDiffAdversary, &adversarialPaths.back(), count)
                    ->Unit(benchmark::kMillisecond);
            }
            if (adversary == Adversary::OneRefusedFix) continue;
            benchmark::RegisterBenchmark(
                (std::string("check_") + adversaryName(adversary) + "/" + std::to_string(count)).c_str(),
                checkAdversary, &adversarialPaths.back(), count)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(
                (std::string("sarif_") + adversaryName(adversary) + "/" + std::to_string(count)).c_str(),
                sarifAdversary, &adversarialPaths.back(), count)
                ->Unit(benchmark::kMillisecond);
        }
    }
    // The long pieces, ten times the findings' counts in items: 20,000 and 200,000 list entries.
    for (LongPiece piece : {LongPiece::ValidList, LongPiece::PartialEntries, LongPiece::LongNamedTag}) {
        for (std::size_t count : findings) {
            const std::size_t items = 10 * count;
            adversarialPaths.push_back(folder + longPieceName(piece) + "-" + std::to_string(items) + ".xml");
            std::ofstream(adversarialPaths.back(), std::ios::binary) << longPieceDocument(piece, items);
            benchmark::RegisterBenchmark((std::string("check_") + longPieceName(piece) + "/" + std::to_string(items)).c_str(),
                                         checkLongPiece, &adversarialPaths.back(), items)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& path : adversarialPaths) std::remove(path.c_str());
    for (const std::string& path : fewFixesPaths) std::remove(path.c_str());
    return 0;
}
