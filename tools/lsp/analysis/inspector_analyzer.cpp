#include "inspector_analyzer.h"

#include "varnix_inspection/configuration.h"
#include "varnix_inspection/inspection.h"

namespace Varnix::LanguageServer {
namespace {

namespace Core = Varnix::Inspection;

ByteRange rangeOf(const Core::TextRange& range) { return ByteRange{range.begin, range.end}; }

Severity severityOf(Core::Severity severity) {
    switch (severity) {
    case Core::Severity::error: return Severity::error;
    case Core::Severity::warning: return Severity::warning;
    case Core::Severity::note: return Severity::note;
    }
    return Severity::warning;
}

Finding findingOf(Core::Finding& finding) {
    std::optional<Fix> fix;
    if (finding.fix) fix = Fix{rangeOf(finding.fix->range), std::move(finding.fix->replacement), std::move(finding.fix->title)};
    std::vector<RelatedPlace> related;
    for (Core::RelatedPlace& place : finding.related) related.push_back(RelatedPlace{rangeOf(place.range), std::move(place.message)});
    return Finding{std::move(finding.check), severityOf(finding.severity), std::move(finding.message), rangeOf(finding.range),
                   std::move(fix), std::move(related)};
}

std::vector<HostValue> valuesOf(Core::Inspection& inspection) {
    std::vector<HostValue> values;
    values.reserve(inspection.values.size());
    for (Core::ValueSpan& value : inspection.values) values.push_back(HostValue{rangeOf(value.range), std::move(value.hostValue)});
    return values;
}

// The core's inspection, moved into what the server answers from. Everything in
// it, the findings first, comes from the library's own load of the text.
Analysis analysisOf(Core::Inspection&& inspection) {
    Analysis analysis;
    analysis.text = std::move(inspection.text);
    analysis.findings.reserve(inspection.findings.size());
    for (Core::Finding& finding : inspection.findings) analysis.findings.push_back(findingOf(finding));
    analysis.presets.reserve(inspection.presets.size());
    for (Core::PresetOutline& preset : inspection.presets) {
        analysis.presets.push_back(PresetOutline{std::move(preset.name), preset.index, rangeOf(preset.range), rangeOf(preset.nameRange)});
    }
    analysis.values = valuesOf(inspection);
    return analysis;
}

// The server never shows the host's read-back of the dictionaries (the text
// report's listing). The value spans cost about as much as the rest of a check
// and only a hover needs them, so a check after a change leaves them out.
Core::InspectOptions serverOptions(bool valueSpans) {
    Core::InspectOptions options;
    options.hostView = false;
    options.valueSpans = valueSpans;
    return options;
}

class InspectorAnalyzer : public DocumentAnalyzer {
public:
    Analysis analyze(std::string_view text) const override {
        return analysisOf(Core::inspectDocument(text, serverOptions(false)));
    }
    Analysis analyzeConfigured(std::string_view text, const Core::Configuration& configuration) const override {
        Core::Inspection inspection = Core::inspectDocument(text, serverOptions(false));
        Core::applyConfiguration(configuration, inspection);
        return analysisOf(std::move(inspection));
    }
    std::vector<HostValue> hostValues(std::string_view text) const override {
        Core::Inspection inspection = Core::inspectDocument(text, serverOptions(true));
        return valuesOf(inspection);
    }
};

}  // namespace

std::unique_ptr<DocumentAnalyzer> makeInspectorAnalyzer() { return std::make_unique<InspectorAnalyzer>(); }

}  // namespace Varnix::LanguageServer
