#include "inspector_analyzer.h"

#include "saved_file.h"
#include "varnix_inspection/configuration.h"
#include "varnix_inspection/inspection.h"

namespace Varnix::LanguageServer {
namespace {

// The server never shows the host's read-back of the dictionaries (the text
// report's listing). The value spans cost about as much as the rest of a check
// and only a hover needs them, so a check after a change leaves them out.
// The buffer is Unicode text, already decoded by the editor: it is read as
// UTF-8 whatever its declaration says, so that every range is one of its own.
Inspection::InspectOptions serverOptions(bool valueSpans, bool unicodeText = true, const std::string& name = "-") {
    Inspection::InspectOptions options;
    options.name = name;
    options.hostView = false;
    options.valueSpans = valueSpans;
    options.unicodeText = unicodeText;
    return options;
}

// Everything in an inspection, the findings first, comes from the library's own
// load of the text.
class InspectorAnalyzer : public DocumentAnalyzer {
public:
    Inspection::Inspection analyze(std::string_view text) const override {
        return Inspection::inspectDocument(text, serverOptions(false));
    }
    Inspection::Inspection analyzeNamed(std::string_view text, const std::string& name) const override {
        return Inspection::inspectDocument(text, serverOptions(false, true, name));
    }
    Inspection::Inspection analyzeConfigured(std::string_view text, const std::string& name,
                                             const Inspection::Configuration& configuration) const override {
        Inspection::Inspection inspection = analyzeNamed(text, name);
        Inspection::applyConfiguration(configuration, inspection);
        return inspection;
    }
    // Placed in the buffer, but what the host gets from the file the editor
    // saves. Both loads walk the same elements, so their values pair up in order.
    std::vector<Inspection::ValueSpan> hostValues(std::string_view text) const override {
        Inspection::Inspection inspection = Inspection::inspectDocument(text, serverOptions(true));
        if (const std::optional<std::string> saved = savedFileBytes(text)) {
            Inspection::Inspection fromFile = Inspection::inspectDocument(*saved, serverOptions(true, false));
            if (fromFile.values.size() == inspection.values.size()) {
                for (std::size_t i = 0; i < inspection.values.size(); ++i) {
                    inspection.values[i].hostValue = std::move(fromFile.values[i].hostValue);
                }
            }
        }
        return inspection.values;
    }
};

}  // namespace

std::unique_ptr<DocumentAnalyzer> makeInspectorAnalyzer() { return std::make_unique<InspectorAnalyzer>(); }

}  // namespace Varnix::LanguageServer
