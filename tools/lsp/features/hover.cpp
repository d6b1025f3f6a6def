/*
 * Builds the hover answer for one byte offset. hoverAt first looks for the narrowest value whose
 * hover range holds the offset, and turns to the presets only when no value does. Findings on the
 * offset are collected beforehand and added below either text, but on their own they give no
 * hover. Ranges stay byte offsets into the document's text until hoverJson turns them into
 * protocol positions.
 */
#include "hover.h"

#include <cstdlib>
#include <string_view>

#include "lsp_range.h"
#include "varnix_observed/load_model.h"

namespace Varnix::LanguageServer {
namespace {

bool holds(Inspection::TextRange range, std::size_t offset) {
    // The end counts as inside, so a cursor just behind the last character still hits. An empty
    // range holds nothing, not even its own offset.
    return range.begin <= offset && offset <= range.end && range.begin < range.end;
}

std::size_t widthOf(Inspection::TextRange range) { return range.end - range.begin; }

bool isNameCharacter(char c) {
    return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '=' && c != '<' && c != '>' && c != '"' && c != '\'';
}

// The attribute whose value is at `value` (`name="value"`, its name's place); empty
// for a value that is no attribute's.
Inspection::TextRange attributeNameOf(std::string_view text, Inspection::TextRange value) {
    // Walks backwards from the value over the opening quote, white space, the equals sign and
    // white space again to the name. In name="v" the value begins at 6, the quote is at 5 and the
    // equals sign at 4, so the result is {0, 4}.
    std::size_t at = value.begin;
    if (at == 0 || (text[at - 1] != '"' && text[at - 1] != '\'')) return {};
    --at;
    while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\r' || text[at - 1] == '\n')) --at;
    if (at == 0 || text[at - 1] != '=') return {};
    --at;
    while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\r' || text[at - 1] == '\n')) --at;
    const std::size_t end = at;
    while (at > 0 && isNameCharacter(text[at - 1])) --at;
    return {at, end};
}

// Where a hover shows a value: the value, and for the header's values their attribute's name too.
Inspection::TextRange hoverRangeOf(std::string_view text, const Inspection::ValueSpan& value) {
    if (value.presetIndex >= 0) return value.range;
    const Inspection::TextRange name = attributeNameOf(text, value.range);
    if (name.begin == name.end) return value.range;
    // A name was found, so a quote stands before the value and begin - 1 is in bounds. The closing
    // quote is included only if it matches: name="v" gives {0, 8}, and without its last quote {0,
    // 7}.
    const bool quoted = value.range.end < text.size() && text[value.range.end] == text[value.range.begin - 1];
    return {name.begin, value.range.end + (quoted ? 1 : 0)};
}

// The narrowest value that holds the offset: a parameter inside its preset wins.
const Inspection::ValueSpan* valueAt(std::string_view text, const std::vector<Inspection::ValueSpan>& values,
                                     std::size_t offset) {
    const Inspection::ValueSpan* best = nullptr;
    for (const Inspection::ValueSpan& value : values) {
        const Inspection::TextRange range = hoverRangeOf(text, value);
        // Widths are compared on the hover ranges, name and quotes included. At equal width the
        // earlier value stays.
        if (holds(range, offset) && (!best || widthOf(range) < widthOf(hoverRangeOf(text, *best)))) best = &value;
    }
    return best;
}

// For the header's defaultPreset: the preset its number points to, by the host's index.
std::string defaultPresetText(const CheckedDocument& document, const Inspection::ValueSpan& value) {
    const std::string_view text = document.text();
    const Inspection::TextRange name = attributeNameOf(text, value.range);
    if (value.presetIndex >= 0 || text.compare(name.begin, name.end - name.begin, documentNames().defaultPresetAttribute) != 0) {
        return {};
    }
    // The number is what follows the last space of the host's text, or the whole text without one:
    // a text ending in " 3" gives 3.
    const std::size_t space = value.hostValue.rfind(' ');
    const std::string number = value.hostValue.substr(space == std::string::npos ? 0 : space + 1);
    char* end = nullptr;
    const long index = std::strtol(number.c_str(), &end, 10);
    // Text that is empty or has anything after the digits is no number, and nothing is added.
    if (end == number.c_str() || *end != '\0') return {};
    for (const Inspection::PresetOutline& preset : document.inspection.presets) {
        // Compares the preset's own index, not its place in the list.
        if (preset.index != index) continue;
        return "\n\nthe default preset: preset " + std::to_string(index) + (preset.name.empty() ? "" : " \"" + preset.name + "\"");
    }
    return "\n\nno preset has the index " + number + ": the host finds no default preset";
}

const Inspection::PresetOutline* presetAt(const Inspection::Inspection& inspection, std::size_t offset) {
    for (const Inspection::PresetOutline& preset : inspection.presets) {
        // Ends are inclusive, so where two presets touch, the one listed first wins.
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
    if (const Inspection::ValueSpan* value = valueAt(document.text(), values, offset)) {
        return hoverJson(positions, hoverRangeOf(document.text(), *value),
                         value->hostValue + defaultPresetText(document, *value) + findings);
    }
    if (const Inspection::PresetOutline* preset = presetAt(document.inspection, offset)) {
        std::string text = "preset " + std::to_string(preset->index);
        if (!preset->name.empty()) text += " \"" + preset->name + "\"";
        return hoverJson(positions, preset->range, std::move(text) + findings);
    }
    // Becomes a JSON null.
    return nullptr;
}

}  // namespace Varnix::LanguageServer
