#include "inspector_analyzer.h"

#include "varnix_inspection/inspection.h"

namespace Varnix::LanguageServer {
namespace {

// The server never shows the host's read-back of the dictionaries (the text
// report's listing). The value spans cost about as much as the rest of a check
// and only a hover needs them, so a check after a change leaves them out.
Inspection::InspectOptions serverOptions(bool valueSpans) {
    Inspection::InspectOptions options;
    options.hostView = false;
    options.valueSpans = valueSpans;
    return options;
}

// Everything in an inspection, the findings first, comes from the library's own
// load of the text.
class InspectorAnalyzer : public DocumentAnalyzer {
public:
    Inspection::Inspection analyze(std::string_view text) const override {
        return Inspection::inspectDocument(text, serverOptions(false));
    }
    std::vector<Inspection::ValueSpan> hostValues(std::string_view text) const override {
        return Inspection::inspectDocument(text, serverOptions(true)).values;
    }
};

}  // namespace

std::unique_ptr<DocumentAnalyzer> makeInspectorAnalyzer() { return std::make_unique<InspectorAnalyzer>(); }

}  // namespace Varnix::LanguageServer
