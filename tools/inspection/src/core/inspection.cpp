#include "varnix_inspection/inspection.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/collection_readback.h"
#include "varnix/kestrin/object_ptr.h"
#include "registry/finding_list.h"
#include "core/load_router.h"
#include "placement/place_markers.h"
#include "core/raw_inspection.h"
#include "core/revealed_findings.h"
#include "settings/suppressions.h"
#include "varnix_observed/load_model.h"

namespace Varnix::Inspection {

std::size_t Inspection::count(Severity severity) const noexcept {
    return static_cast<std::size_t>(std::count_if(findings.begin(), findings.end(),
                                                  [severity](const Finding& each) { return each.severity == severity; }));
}

const char* logSeverityName(Kestrin::LogSeverity severity) noexcept {
    switch (severity) {
        case Kestrin::LOG_ERROR: return "error";
        case Kestrin::LOG_WARNING: return "warning";
    }
    return severity < Kestrin::LOG_ERROR ? "critical" : "info";
}

namespace {

// A failed load that no finding explains gets one finding with the library's
// reason. Such a load stopped part way (memory ran out), so the presets it
// reached depend on the memory left: the document gets no outline rather than
// a part of one.
void explainFailure(Inspection& inspection) {
    const auto explains = [](const Finding& finding) { return finding.failsLoad; };
    if (std::any_of(inspection.findings.begin(), inspection.findings.end(), explains)) return;
    inspection.presets.clear();
    std::string reason;
    for (const LogRecord& record : inspection.log) {
        if (record.severity <= Kestrin::LOG_ERROR) reason += (reason.empty() ? "" : "; ") + record.text;
    }
    FindingList(inspection.findings)
        .add(CheckId::loadFailed, {0, 0},
             "the library could not load the document and stopped part way, so there is no outline" +
                 (reason.empty() ? "" : ": " + reason));
}

// The values by where each begins, those at one place in the order they came:
// their places sorted, then the values put where they go, a cycle of the
// permutation at a time (a value is far larger than its place).
void inDocumentOrder(std::vector<ValueSpan>& values) {
    const auto byBegin = [](const ValueSpan& a, const ValueSpan& b) { return a.range.begin < b.range.begin; };
    if (std::is_sorted(values.begin(), values.end(), byBegin)) return;
    std::vector<std::pair<std::size_t, std::size_t>> places;  // begin, index
    places.reserve(values.size());
    for (std::size_t index = 0; index < values.size(); ++index) places.emplace_back(values[index].range.begin, index);
    std::sort(places.begin(), places.end());
    // places[at].second: the value that goes to `at`; set to `at` once it is there.
    for (std::size_t start = 0; start < places.size(); ++start) {
        if (places[start].second == start) continue;
        ValueSpan moving = std::move(values[start]);
        std::size_t at = start;
        while (places[at].second != start) {
            const std::size_t from = places[at].second;
            values[at] = std::move(values[from]);
            places[at].second = at;
            at = from;
        }
        values[at] = std::move(moving);
        places[at].second = at;
    }
}

}  // namespace

RawInspection loadedRaw(std::string_view bytes, const InspectOptions& options) {
    RawInspection raw;
    Inspection& inspection = raw.inspection;
    Kestrin::CObjectPtr<IPresetCollection> collection;
    {
        const HostReadback& host = options.host ? *options.host : standInReadback();
        const auto capture = host.captureRecords(inspection.log);
        LoadRouter checks(bytes, inspection, raw.facts, options.valueSpans, options.valueTexts);
        const SourceEncoding encoding = options.unicodeText ? SourceEncoding::utf8 : SourceEncoding::asFile;
        inspection.result = loadObserved(bytes, options.name.c_str(), collection.put(), checks, encoding);
    }
    if (options.hostView && inspection.loaded() && collection) {
        readBack(*collection, options.host ? *options.host : standInReadback(), inspection);
    }
    return raw;
}

RawInspection inspectRaw(std::string_view bytes, const InspectOptions& options) {
    RawInspection raw = loadedRaw(bytes, options);
    if (raw.inspection.parsed) addRevealedFindings(raw.inspection, options);
    return raw;
}

void finishFindings(Inspection& inspection) {
    applySuppressions(inspection);
    std::stable_sort(inspection.findings.begin(), inspection.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.range.begin < b.range.begin; });
    inDocumentOrder(inspection.values);
    const MarkerRendering asMarked{inspection.text, inspection.lines, [](std::size_t offset) { return offset; }};
    for (Finding& finding : inspection.findings) {
        if (holdsMarkers(finding.message)) finding.message = renderedMarkers(finding.message, asMarked);
    }
}

Inspection finishedInspection(RawInspection raw) {
    Inspection& inspection = raw.inspection;
    if (raw.facts.walked) checkAcrossPresets(inspection, raw.facts);
    if (!inspection.loaded()) explainFailure(inspection);
    finishFindings(inspection);
    return std::move(raw.inspection);
}

Inspection inspectDocument(std::string_view bytes, const InspectOptions& options) {
    return finishedInspection(inspectRaw(bytes, options));
}

}  // namespace Varnix::Inspection
