// The checks for preset authors, as an observer of the library's own load: each
// decision the loader reports becomes findings, hover values and the outline.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "checks/across_presets/across_presets.h"
#include "checks/preset/collection_checks.h"
#include "registry/finding_list.h"
#include "varnix_inspection/inspection.h"
#include "placement/source_map.h"
#include "varnix_observed/load_observer.h"

namespace Varnix::Inspection {

class LoadChecks final : public LoadObserver {
public:
    // `bytes`: the document as given; `inspection` receives the text, findings,
    // outline and values, and must outlive the load.
    // `valueSpans`: whether to fill Inspection::values.
    // `valueTexts`: with the hostValue texts, not only their digests.
    // `facts` receives what the checks across presets need (across_presets.h).
    LoadChecks(std::string_view bytes, Inspection& inspection, CollectionFacts& facts, bool valueSpans,
               bool valueTexts = true);

    void documentParsed(const pugi::xml_document& document, const pugi::xml_parse_result& result) override;
    void headerFound(const pugi::xml_node& header) override;
    void presetListFound(const pugi::xml_node& list) override;
    void presetStarted(int32_t index, const pugi::xml_node& node) override;
    void presetFinished(int32_t index) override;
    void containerFound(const pugi::xml_node& container, const pugi::xml_node& format) override;
    StreamKind kindToCheck(const pugi::xml_node& found, std::string_view type) override;
    void streamFound(const pugi::xml_node& stream, const pugi::xml_attribute& type, StreamKind selected,
                     StreamKind checkedAs) override;
    void valueRead(const ValueRead& value) override;
    void nodeSkipped(const pugi::xml_node& node, Skip why, const pugi::xml_node& first, NameList read) override;
    void attributeSkipped(const pugi::xml_node& owner, const pugi::xml_attribute& attribute, Skip why,
                          const pugi::xml_attribute& first, NameList read) override;
    void loadEnded(int32_t result, const char* failure) override;

private:
    std::string where(std::size_t offset) const;  // "line 3, column 24", as a marker (place_markers.h)
    std::string describe(const pugi::xml_node& node) const;
    // The last element described: its attributes and children name it again
    // and again, and its name may be long.
    mutable pugi::xml_node describedElement;
    mutable std::string elementDescription;
    void addValueSpan(const ValueRead& value, TextRange range);
    void checkRepeatedAcrossStreams(const ValueRead& value, TextRange range);
    void reportShadowed(const pugi::xml_node& node, const pugi::xml_node& instruction);
    void reportRepeated(const pugi::xml_node& node, const pugi::xml_node& first);
    void reportNotRead(const pugi::xml_node& node, NameList read);
    void reportMisnamed(const pugi::xml_node& node, const std::string& meant);
    void reportMalformed(const pugi::xml_parse_result& result);

    std::string_view bytes;
    Inspection& inspection;
    CollectionFacts& facts;
    bool keepValueSpans;
    bool keepValueTexts;
    FindingList findings;
    SourceMap map;
    pugi::xml_node documentElement, header, list, preset, container, stream;
    StreamKind streamKind = StreamKind::None;
    bool streamSelected = true;
    int32_t presetIndex = -1;
    std::unordered_set<std::size_t> shadowingInstructions;
    // Audio, video: the keys the preset's Streams stored so far, with the offset of
    // the value; a few keys each, searched in order, kept from preset to preset.
    std::vector<std::pair<std::string_view, TextRange>> writtenByEarlierStream[2];
    pugi::xml_node containerWithoutFormat;  // of the current preset
    std::unordered_set<std::string> declaredEntityNames;  // by the document's DTD
    CollectionChecks collection;
};

}  // namespace Varnix::Inspection
