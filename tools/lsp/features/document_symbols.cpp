#include "document_symbols.h"

#include "lsp_range.h"

namespace Varnix::LanguageServer {
namespace {

constexpr int kSymbolKindObject = 19;

bool inside(Inspection::TextRange inner, Inspection::TextRange outer) {
    return outer.begin <= inner.begin && inner.end <= outer.end;
}

std::string symbolName(const Inspection::PresetOutline& preset) {
    return preset.name.empty() ? "(preset " + std::to_string(preset.index) + " without a name)" : preset.name;
}

}  // namespace

nlohmann::json documentSymbolsOf(const CheckedDocument& document, PositionEncoding encoding) {
    const std::vector<Inspection::PresetOutline>& presets = document.inspection.presets;
    std::vector<std::size_t> offsets;
    offsets.reserve(presets.size() * 4);
    for (const Inspection::PresetOutline& preset : presets) {
        // The protocol wants the selection inside the symbol's range.
        const Inspection::TextRange selection =
            inside(preset.nameRange, preset.range) ? preset.nameRange : preset.range;
        offsets.insert(offsets.end(), {preset.range.begin, preset.range.end, selection.begin, selection.end});
    }
    const std::vector<Position> positions = document.positions(encoding).positionsOf(offsets);
    nlohmann::json symbols = nlohmann::json::array();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        symbols.push_back({{"name", symbolName(presets[i])},
                           {"detail", "preset " + std::to_string(presets[i].index)},
                           {"kind", kSymbolKindObject},
                           {"range", rangeJson(positions[4 * i], positions[4 * i + 1])},
                           {"selectionRange", rangeJson(positions[4 * i + 2], positions[4 * i + 3])}});
    }
    return symbols;
}

}  // namespace Varnix::LanguageServer
