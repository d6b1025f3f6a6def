#include "inspector_analyzer.h"

#include "saved_file.h"
#include "varnix_inspection/configuration.h"
#include "varnix_inspection/incremental_inspection.h"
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

// A document's presets as last checked: a change inside some of them checks
// only those again.
class KeptPresets : public KeptChecks {
public:
    explicit KeptPresets(const std::string& name) : inspector(serverOptions(false, true, name)) {}
    bool reusedLast() const override { return inspector.reused(); }
    Inspection::IncrementalInspector inspector;
};

// Everything in an inspection, the findings first, comes from the library's own
// load of the text.
class InspectorAnalyzer : public DocumentAnalyzer {
public:
    explicit InspectorAnalyzer(bool keepPresets) : keepsPresets(keepPresets) {}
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
    std::unique_ptr<KeptChecks> keepChecks(const std::string& name) const override {
        if (!keepsPresets) return nullptr;
        return std::make_unique<KeptPresets>(name);
    }
    Inspection::Inspection analyzeAgain(const std::shared_ptr<const std::string>& text, const Inspection::LineIndex& lines,
                                        const std::string& name, const Inspection::Configuration* configuration,
                                        KeptChecks* kept) const override {
        auto* presets = dynamic_cast<KeptPresets*>(kept);
        if (!presets) return DocumentAnalyzer::analyzeAgain(text, lines, name, configuration, kept);
        Inspection::Inspection inspection = presets->inspector.inspect(text, &lines);
        if (configuration) Inspection::applyConfiguration(*configuration, inspection);
        return inspection;
    }
    // The values of the preset under the cursor (and the header's), from the
    // library's load of that preset alone, placed in the text.
    HostValues hostValuesAt(std::string_view text, std::size_t offset, const KeptChecks* kept) const override {
        const auto* presets = dynamic_cast<const KeptPresets*>(kept);
        const std::optional<Inspection::PresetSlice> slice = presets ? presets->inspector.sliceAt(text, offset) : std::nullopt;
        if (!slice) return DocumentAnalyzer::hostValuesAt(text, offset, kept);
        HostValues found{hostValues(slice->text), {slice->presetsAt, slice->presetsAt + slice->presetsLength}};
        for (Inspection::ValueSpan& value : found.values) {
            value.range = {slice->toText(value.range.begin), slice->toText(value.range.end)};
            if (value.presetIndex >= 0) value.presetIndex += slice->firstIndex;
        }
        return found;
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

private:
    bool keepsPresets;
};

}  // namespace

std::unique_ptr<DocumentAnalyzer> makeInspectorAnalyzer(bool keepPresets) {
    return std::make_unique<InspectorAnalyzer>(keepPresets);
}

}  // namespace Varnix::LanguageServer
