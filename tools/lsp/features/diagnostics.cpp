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

void appendString(std::string& out, const std::string& text) { appendJsonString(out, text); }

// One diagnostic as JSON text, written directly: tens of thousands of them are
// written for a large collection after every change. The keys stand in the
// order a JSON object of the library writes them. `ends`: the finding's range,
// then each related place's. `uri`: of the related places; none, none written.
void appendDiagnostic(std::string& out, const Inspection::Finding& finding, const Position* ends, const std::string* uri,
                      const std::string& checksDocumentation) {
    out += "{\"code\":";
    const Varnix::Inspection::CheckInfo& check = Varnix::Inspection::checkInfo(finding.check);
    appendString(out, check.name);
    // The section of the check in inspect.md: its heading is the check's name, so
    // its anchor is the name. The server's own notices have none.
    if (!checksDocumentation.empty() && check.origin != Varnix::Inspection::CheckOrigin::languageServer) {
        out += ",\"codeDescription\":{\"href\":";
        appendString(out, checksDocumentation + "#" + check.name);
        out += '}';
    }
    out += ",\"message\":";
    appendString(out, finding.message);
    out += ",\"range\":";
    appendRangeText(out, ends[0], ends[1]);
    if (uri && !finding.related.empty()) {
        out += ",\"relatedInformation\":[";
        for (std::size_t i = 0; i < finding.related.size(); ++i) {
            out += i > 0 ? ",{\"location\":{\"range\":" : "{\"location\":{\"range\":";
            appendRangeText(out, ends[2 * (i + 1)], ends[2 * (i + 1) + 1]);
            out += ",\"uri\":";
            appendString(out, *uri);
            out += "},\"message\":";
            appendString(out, finding.related[i].message);
            out += '}';
        }
        out += ']';
    }
    out += ",\"severity\":" + std::to_string(protocolSeverity(finding.severity)) + ",\"source\":";
    appendString(out, kDiagnosticSource);
    out += '}';
}

}  // namespace

nlohmann::json diagnosticJson(const Inspection::Finding& finding, Position start, Position end) {
    std::string text;
    const Position ends[] = {start, end};
    appendDiagnostic(text, finding, ends, nullptr, {});
    return nlohmann::json::parse(text);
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
    for (std::size_t i = 0; i < findings.size(); ++i) {
        if (i > 0) text += ',';
        appendDiagnostic(text, findings[i], positions.data() + next, &document.uri, checksDocumentation);
        next += 2 * (1 + findings[i].related.size());
    }
    text += ']';
    return text;
}

}  // namespace Varnix::LanguageServer
