// Peak memory of varnix-inspect --check against the library's own load of the
// same file, one kind of work per process (see memory_peak.cpp for the measures).
//
//   varnix_bench_inspect_memory write FOLDER N...             FOLDER/collection-N.xml
//   varnix_bench_inspect_memory write-adversarial FOLDER F... FOLDER/<adversary>-F.xml
//   varnix_bench_inspect_memory measure check|json|sarif|load FILE   one JSON line
//
// check, json and sarif make the report of that output format as varnix-inspect
// writes it, into a sink that only counts its bytes.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "adversarial_documents.h"
#include "collection_files.h"
#include "collection_generator.h"
#include "varnix_inspection/inspection.h"
#include "file_report.h"
#include "heap_meter.h"
#include "report_output.h"
#include "sarif_report.h"
#include "varnix/varnix.h"

namespace VarnixBench {
namespace {

int usage(FILE* to) {
    std::fprintf(to,
                 "usage: varnix_bench_inspect_memory write FOLDER N...\n"
                 "       varnix_bench_inspect_memory write-adversarial FOLDER F...\n"
                 "       varnix_bench_inspect_memory measure check|json|sarif|load FILE\n");
    return to == stdout ? 0 : 2;
}

// The report of `format`, made as varnix-inspect makes it; its findings counted.
bool reportFile(const std::string& format, const char* path, std::size_t& findings) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    Varnix::Inspect::FileReport report;
    report.path = path;
    Varnix::Inspection::InspectOptions options;
    options.hostView = format == "json";  // as varnix-inspect: --check and SARIF show only findings
    options.valueSpans = false;
    report.inspection = Varnix::Inspection::inspectDocument(bytes.str(), options);
    findings = report.inspection.findings.size();
    std::size_t written = 0;
    const Varnix::Inspect::ReportWriter sink = [&written](std::string_view piece) { written += piece.size(); };
    if (format == "check") {
        written = Varnix::Inspect::checkReport(report).size();
    } else if (format == "json") {
        Varnix::Inspect::writeJsonReport(report, sink);
    } else {
        Varnix::Inspect::SarifLog log(sink);
        log.add(report);
        log.finish();
    }
    return written > 0 || findings == 0;
}

bool loadFile(const char* path) {
    Varnix::IPresetCollection* collection = nullptr;
    if (loadPresetCollection(path, &collection) != Varnix::OK) return false;
    collection->release();
    return true;
}

int measure(const std::string& kind, const char* path) {
    meterPugixml();
    const long residentBefore = residentPeakKilobytes();
    resetHeapPeak();
    const std::size_t heapBefore = heapBytesInUse();
    std::size_t findings = 0;
    const bool report = kind == "check" || kind == "json" || kind == "sarif";
    const bool done = report ? reportFile(kind, path, findings) : kind == "load" ? loadFile(path) : false;
    if (!done) {
        std::fprintf(stderr, "varnix_bench_inspect_memory: %s of %s failed\n", kind.c_str(), path);
        return 1;
    }
    std::printf("{\"kind\": \"%s\", \"file\": \"%s\", \"peak_heap_bytes\": %zu, \"resident_growth_bytes\": %ld, \"findings\": %zu}\n",
                kind.c_str(), path, heapPeakBytes() - heapBefore, (residentPeakKilobytes() - residentBefore) * 1024, findings);
    return 0;
}

int write(const std::string& folder, int countArgs, char** counts, bool adversarial) {
    for (int i = 0; i < countArgs; ++i) {
        const std::vector<std::size_t> parsed = parseCounts(counts[i]);
        if (parsed.size() != 1) return usage(stderr);
        if (!adversarial) {
            if (!writeCollectionFile(folder + "/collection-" + counts[i] + ".xml", parsed.front())) return 1;
            continue;
        }
        for (Adversary adversary : {Adversary::DuplicateIds, Adversary::UnknownAttributes, Adversary::RepeatedCodec}) {
            std::ofstream(folder + "/" + adversaryName(adversary) + "-" + counts[i] + ".xml", std::ios::binary)
                << adversarialDocument(adversary, parsed.front());
        }
    }
    return 0;
}

}  // namespace
}  // namespace VarnixBench

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return VarnixBench::usage(stdout);
    if (argc >= 4 && std::strcmp(argv[1], "write") == 0) return VarnixBench::write(argv[2], argc - 3, argv + 3, false);
    if (argc >= 4 && std::strcmp(argv[1], "write-adversarial") == 0)
        return VarnixBench::write(argv[2], argc - 3, argv + 3, true);
    if (argc == 4 && std::strcmp(argv[1], "measure") == 0) return VarnixBench::measure(argv[2], argv[3]);
    return VarnixBench::usage(stderr);
}
