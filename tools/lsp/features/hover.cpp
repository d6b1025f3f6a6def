#include "hover.h"

#include "lsp_range.h"

namespace Varnix::LanguageServer {
namespace {

bool holds(ByteRange range, std::size_t offset) { return range.begin <= offset && offset <= range.end && range.begin < range.end; }

std::size_t widthOf(ByteRange range) { return range.end - range.begin; }

// The narrowest value that holds the offset: a parameter inside its preset wins.
const HostValue* valueAt(const Analysis& analysis, std::size_t offset) {
    const HostValue* best = nullptr;
    for (const HostValue& value : analysis.values) {
        if (holds(value.range, offset) && (!best || widthOf(value.range) < widthOf(best->range))) best = &value;
    }
    return best;
}

const PresetOutline* presetAt(const Analysis& analysis, std::size_t offset) {
    for (const PresetOutline& preset : analysis.presets) {
        if (holds(preset.range, offset)) return &preset;
    }
    return nullptr;
}

const char* severityWord(Severity severity) {
    switch (severity) {
    case Severity::error: return "error";
    case Severity::warning: return "warning";
    case Severity::note: return "note";
    }
    return "warning";
}

// The findings on the offset, each as varnix-inspect --check words it, after a blank line.
std::string findingsAt(const Analysis& analysis, std::size_t offset) {
    std::string text;
    for (const Finding& finding : analysis.findings) {
        if (!holds(finding.range, offset)) continue;
        text += std::string("\n\n") + severityWord(finding.severity) + ": " + finding.message + " [" + finding.check + "]";
    }
    return text;
}

nlohmann::json hoverJson(const TextPositions& positions, ByteRange range, std::string text) {
    return nlohmann::json{{"contents", {{"kind", "plaintext"}, {"value", std::move(text)}}},
                          {"range", rangeJson(positions, range)}};
}

}  // namespace

nlohmann::json hoverAt(const CheckedDocument& document, std::size_t offset, PositionEncoding encoding) {
    const TextPositions positions = document.positions(encoding);
    const std::string findings = findingsAt(document.analysis, offset);
    if (const HostValue* value = valueAt(document.analysis, offset)) {
        return hoverJson(positions, value->range, value->text + findings);
    }
    if (const PresetOutline* preset = presetAt(document.analysis, offset)) {
        std::string text = "preset " + std::to_string(preset->index);
        if (!preset->name.empty()) text += " \"" + preset->name + "\"";
        return hoverJson(positions, preset->range, std::move(text) + findings);
    }
    return nullptr;
}

}  // namespace Varnix::LanguageServer
