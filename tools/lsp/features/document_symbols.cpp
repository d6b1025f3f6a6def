/*
 * Writes the outline of a collection as JSON text, one symbol for each preset. The work takes two
 * passes over the presets: the first gathers four byte offsets for each, the second writes the
 * symbols from the positions that one call made of all those offsets. Both passes must keep the
 * same order and the same count per preset.
 */
#include "document_symbols.h"

#include "../protocol/json_rpc.h"
#include "lsp_range.h"

namespace Varnix::LanguageServer {
namespace {

constexpr int kSymbolKindObject = 19;

// Both ends may coincide, so a range is inside itself.
bool inside(Inspection::TextRange inner, Inspection::TextRange outer) {
    return outer.begin <= inner.begin && inner.end <= outer.end;
}

// The protocol does not allow a symbol with an empty name, so a nameless preset is shown by its
// index.
std::string symbolName(const Inspection::PresetOutline& preset) {
    return preset.name.empty() ? "(preset " + std::to_string(preset.index) + " without a name)" : preset.name;
}

}  // namespace

// Written directly, the keys in the order a JSON object of the library writes them.
std::string documentSymbolsText(const CheckedDocument& document, PositionEncoding encoding) {
    const std::vector<Inspection::PresetOutline>& presets = document.inspection.presets;
    std::vector<std::size_t> offsets;
    offsets.reserve(presets.size() * 4);
    for (const Inspection::PresetOutline& preset : presets) {
        // The protocol wants the selection inside the symbol's range.
        const Inspection::TextRange selection =
            inside(preset.nameRange, preset.range) ? preset.nameRange : preset.range;
        // Four offsets in a fixed order: preset i owns entries 4i to 4i+3, so the third preset (i
        // = 2) is read back from positions 8 to 11.
        offsets.insert(offsets.end(), {preset.range.begin, preset.range.end, selection.begin, selection.end});
    }
    const std::vector<Position> positions = document.positions(encoding).positionsOf(offsets);
    std::string text = "[";
    for (std::size_t i = 0; i < presets.size(); ++i) {
        text += i > 0 ? ",{\"detail\":\"preset " : "{\"detail\":\"preset ";
        text += std::to_string(presets[i].index) + "\",\"kind\":" + std::to_string(kSymbolKindObject) + ",\"name\":";
        appendJsonString(text, symbolName(presets[i]));
        text += ",\"range\":";
        appendRangeText(text, positions[4 * i], positions[4 * i + 1]);
        text += ",\"selectionRange\":";
        appendRangeText(text, positions[4 * i + 2], positions[4 * i + 3]);
        text += '}';
    }
    return text + "]";
}

}  // namespace Varnix::LanguageServer
