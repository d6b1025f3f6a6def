#include "diagnostics.h"

#include "../protocol/json_rpc.h"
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

}  // namespace

nlohmann::json diagnosticJson(const Inspection::Finding& finding, const nlohmann::json& range) {
    return nlohmann::json{{"range", range},
                          {"severity", protocolSeverity(finding.severity)},
                          {"code", finding.check},
                          {"source", kDiagnosticSource},
                          {"message", finding.message}};
}

std::string diagnosticsText(const CheckedDocument& document, PositionEncoding encoding) {
    const std::vector<Inspection::Finding>& findings = document.inspection.findings;
    std::vector<std::size_t> offsets;
    offsets.reserve(findings.size() * 2);
    for (const Inspection::Finding& finding : findings) {
        offsets.push_back(finding.range.begin);
        offsets.push_back(finding.range.end);
    }
    const std::vector<Position> positions = document.positions(encoding).positionsOf(offsets);
    std::string text = "[";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        if (i > 0) text += ',';
        text += jsonText(diagnosticJson(findings[i], rangeJson(positions[2 * i], positions[2 * i + 1])));
    }
    text += ']';
    return text;
}

}  // namespace Varnix::LanguageServer
