/*
 * Parses the text with pugixml and gives either a single not-xml error or an outline entry for
 * each element directly under PresetCollection.
 */
#include "standin_analyzer.h"

#include "inspector_analyzer.h"

#include <pugixml.hpp>

namespace Varnix::LanguageServer {
namespace {

ByteRange tagRange(const pugi::xml_node& node) {
    // pugixml's offset points at the tag's name, one past the '<'. For "<Preset" at 20 it is 21,
    // and the range is 20 to 27.
    const auto nameAt = static_cast<std::size_t>(node.offset_debug());
    const std::size_t begin = nameAt > 0 ? nameAt - 1 : 0;
    return ByteRange{begin, nameAt + std::char_traits<char>::length(node.name())};
}

}  // namespace

Analysis StandinAnalyzer::analyze(std::string_view text) const {
    Analysis analysis;
    analysis.text = std::string(text);
    pugi::xml_document document;
    // Fixing the encoding keeps pugixml from guessing another one, so its offsets are bytes of
    // `analysis.text`.
    const pugi::xml_parse_result parsed =
        document.load_buffer(analysis.text.data(), analysis.text.size(), pugi::parse_full, pugi::encoding_utf8);
    if (!parsed) {
        const auto at = static_cast<std::size_t>(parsed.offset);
        analysis.findings.push_back(Finding{"not-xml", Severity::error,
                                            std::string("the document is not XML: ") + parsed.description(),
                                            ByteRange{at, at}, std::nullopt});
        return analysis;
    }
    int index = 0;
    for (const pugi::xml_node& preset : document.child("PresetCollection").children()) {
        // parse_full keeps comments and processing instructions as nodes; they must not use up an
        // index.
        if (preset.type() != pugi::node_element) continue;
        const ByteRange range = tagRange(preset);
        analysis.presets.push_back(PresetOutline{preset.attribute("name").value(), index++, range, range});
    }
    return analysis;
}

std::unique_ptr<DocumentAnalyzer> makeInspectorAnalyzer() { return std::make_unique<StandinAnalyzer>(); }

}  // namespace Varnix::LanguageServer
