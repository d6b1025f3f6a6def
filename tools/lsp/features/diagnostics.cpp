#include "diagnostics.h"

#include "../protocol/json_rpc.h"
#include "varnix_inspection/inspection.h"
#include "lsp_range.h"

namespace Varnix::LanguageServer {
namespace {

int protocolSeverity(Inspection::Severity severity) {
    switch (severity) {
    case Inspection::Severity::error: return 1;
    case Inspection::Severity::warning: return 2;
    case Inspection::Severity::note: return 3;  // Information
    }
    return 2;
}

// The section of the check in inspect.md: its heading is the check's name, so
// its anchor is the name. Only the inspector's checks have one.
void addCheckLink(nlohmann::json& diagnostic, const std::string& check, const std::string& checksDocumentation) {
    if (checksDocumentation.empty() || !Varnix::Inspection::findCheck(check)) return;
    diagnostic["codeDescription"] = {{"href", checksDocumentation + "#" + check}};
}

}  // namespace

nlohmann::json diagnosticJson(const Inspection::Finding& finding, const nlohmann::json& range) {
    return nlohmann::json{{"range", range},
                          {"severity", protocolSeverity(finding.severity)},
                          {"code", finding.check},
                          {"source", kDiagnosticSource},
                          {"message", finding.message}};
}

std::string diagnosticsText(const CheckedDocument& document, PositionEncoding encoding,
                            const std::string& checksDocumentation) {
    const std::vector<Inspection::Finding>& findings = document.inspection.findings;
    // Both ends of each finding, then of each of its related places, in order.
    std::vector<std::size_t> offsets;
    offsets.reserve(findings.size() * 2);
    for (const Inspection::Finding& finding : findings) {
        offsets.push_back(finding.range.begin);
        offsets.push_back(finding.range.end);
        for (const Inspection::RelatedPlace& place : finding.related) {
            offsets.push_back(place.range.begin);
            offsets.push_back(place.range.end);
        }
    }
    const std::vector<Position> positions = document.positions(encoding).positionsOf(offsets);
    std::string text = "[";
    std::size_t next = 0;
    const auto nextRange = [&] {
        next += 2;
        return rangeJson(positions[next - 2], positions[next - 1]);
    };
    for (std::size_t i = 0; i < findings.size(); ++i) {
        if (i > 0) text += ',';
        nlohmann::json diagnostic = diagnosticJson(findings[i], nextRange());
        addCheckLink(diagnostic, findings[i].check, checksDocumentation);
        for (const Inspection::RelatedPlace& place : findings[i].related) {
            diagnostic["relatedInformation"].push_back(
                {{"location", {{"uri", document.uri}, {"range", nextRange()}}}, {"message", place.message}});
        }
        text += jsonText(diagnostic);
    }
    text += ']';
    return text;
}

}  // namespace Varnix::LanguageServer
