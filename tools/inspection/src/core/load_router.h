// The checks for preset authors, as an observer of the library's own load: each
// decision the loader reports goes to the checks of its scope (checks/), and
// becomes findings, hover values and the outline. The router alone sees the
// whole text; it hands each unit's checks their part of it (check_context.h):
// a preset's checks and those of its values the preset's part, from its first
// byte to the next preset's (or the list's end tag); the header's element and
// the header's checks the text around the presets; the document's checks the
// whole text.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_set>

#include "checks/across_presets/across_presets.h"
#include "checks/check_context.h"
#include "placement/text_part.h"
#include "checks/node_description.h"
#include "checks/preset/collection_checks.h"
#include "checks/preset/preset_checks.h"
#include "placement/source_map.h"
#include "registry/finding_list.h"
#include "varnix_inspection/inspection.h"
#include "varnix_observed/load_observer.h"

namespace Varnix::Inspection {

class LoadRouter final : public LoadObserver {
public:
    // `bytes`: the document as given; `inspection` receives the text, findings,
    // outline and values, and must outlive the load.
    // `valueSpans`: whether to fill Inspection::values.
    // `valueTexts`: with the hostValue texts, not only their digests.
    // `facts` receives what the checks across presets need (across_presets.h).
    LoadRouter(std::string_view bytes, Inspection& inspection, CollectionFacts& facts, bool valueSpans,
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
    void addToOutline(const ValueRead& value, TextRange range);
    // The text around the presets of `list` becomes the header's part.
    void enterHeader(const pugi::xml_node& list);
    // The part of the preset `node`, up to the next preset or the end tag of the list.
    void enterPreset(const pugi::xml_node& node);
    // The part of the unit whose decisions the load reports now.
    const PartContext& current() const { return presetIndex >= 0 ? preset : header; }

    std::string_view bytes;
    Inspection& inspection;
    CollectionFacts& facts;
    bool keepValueSpans;
    bool keepValueTexts;
    FindingList findings;
    SourceMap map;  // of the whole text: the outline, the facts, where each part begins and ends
    NodeDescription describe;
    TextPart headerText, presetText;
    SourceMap headerMap, presetMap;
    const PartContext header{headerText, headerMap, describe, findings};
    const PartContext preset{presetText, presetMap, describe, findings};
    PresetChecks presetChecks;
    CollectionChecks collection;
    pugi::xml_node document, documentElement, headerElement, list;
    bool streamSelected = true;
    int32_t presetIndex = -1;
    std::unordered_set<std::string> declaredEntityNames;  // by the document's DTD
};

}  // namespace Varnix::Inspection
