#include "hover.h"

#include "lsp_range.h"

namespace Varnix::LanguageServer {
namespace {

bool holds(Inspection::TextRange range, std::size_t offset) {
    return range.begin <= offset && offset <= range.end && range.begin < range.end;
}

std::size_t widthOf(Inspection::TextRange range) { return range.end - range.begin; }

// The narrowest value that holds the offset: a parameter inside its preset wins.
const Inspection::ValueSpan* valueAt(const std::vector<Inspection::ValueSpan>& values, std::size_t offset) {
    const Inspection::ValueSpan* best = nullptr;
    for (const Inspection::ValueSpan& value : values) {
        if (holds(value.range, offset) && (!best || widthOf(value.range) < widthOf(best->range))) best = &value;
    }
    return best;
}

const Inspection::PresetOutline* presetAt(const Inspection::Inspection& inspection, std::size_t offset) {
    for (const Inspection::PresetOutline& preset : inspection.presets) {
        if (holds(preset.range, offset)) return &preset;
    }
    return nullptr;
}

// The findings on the offset, each as varnix-inspect --check words it, after a blank line.
std::string findingsAt(const Inspection::Inspection& inspection, std::size_t offset) {
    std::string text;
    for (const Inspection::Finding& finding : inspection.findings) {
        if (!holds(finding.range, offset)) continue;
        text += std::string("\n\n") + Inspection::severityName(finding.severity) + ": " + finding.message + " [" + Inspection::checkName(finding.check) + "]";
    }
    return text;
}

nlohmann::json hoverJson(const TextPositions& positions, Inspection::TextRange range, std::string text) {
    return nlohmann::json{{"contents", {{"kind", "plaintext"}, {"value", std::move(text)}}},
                          {"range", rangeJson(positions, range)}};
}

}  // namespace

nlohmann::json hoverAt(const CheckedDocument& document, const std::vector<Inspection::ValueSpan>& values, std::size_t offset,
                       PositionEncoding encoding) {
    const TextPositions positions = document.positions(encoding);
    const std::string findings = findingsAt(document.inspection, offset);
    if (const Inspection::ValueSpan* value = valueAt(values, offset)) {
        return hoverJson(positions, value->range, value->hostValue + findings);
    }
    if (const Inspection::PresetOutline* preset = presetAt(document.inspection, offset)) {
        std::string text = "preset " + std::to_string(preset->index);
        if (!preset->name.empty()) text += " \"" + preset->name + "\"";
        return hoverJson(positions, preset->range, std::move(text) + findings);
    }
    return nullptr;
}

}  // namespace Varnix::LanguageServer
