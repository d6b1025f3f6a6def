// The checks of one element of the collection, a preset or the header's: what
// the loader skips in it and why (a repeated, misnamed or unknown element or
// attribute, a processing instruction read in place of an element), its
// Streams' types, its Container, and a parameter a later Stream writes again.
// What they keep lasts one preset. Each element is checked with its own part
// of the text (check_context.h): the header's with the text around the presets,
// a preset with its own.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "checks/across_presets/across_presets.h"
#include "checks/check_context.h"
#include "varnix_observed/load_observer.h"

namespace Varnix::Inspection {

class PresetChecks {
public:
    // `part`: the header's, until a preset starts.
    void headerFound(const pugi::xml_node& found, const PartContext& part) {
        header = found;
        context = &part;
    }
    // `part`: the preset's, until the next one starts. `facts`: the header's, for
    // whether removing a preset moves the default one.
    void presetStarted(int32_t index, const pugi::xml_node& node, const PartContext& part, const CollectionFacts& facts);
    void presetFinished();
    void containerFound(const pugi::xml_node& found, const pugi::xml_node& format);
    void streamFound(const pugi::xml_node& found, const pugi::xml_attribute& type, StreamKind selected,
                     StreamKind checkedAs);
    // A stream parameter stored in a dictionary, whose text stands at `range`.
    void parameterStored(const ValueRead& value, TextRange range);
    void nodeSkipped(const pugi::xml_node& node, Skip why, const pugi::xml_node& first, NameList read);
    void attributeSkipped(const pugi::xml_node& owner, const pugi::xml_attribute& attribute, Skip why,
                          const pugi::xml_attribute& first, NameList read);

private:
    void reportShadowed(const pugi::xml_node& node, const pugi::xml_node& instruction);
    void reportRepeated(const pugi::xml_node& node, const pugi::xml_node& first);
    void reportNotRead(const pugi::xml_node& node, NameList read);
    void reportMisnamed(const pugi::xml_node& node, const std::string& meant, Certainty certainty);
    bool reportMisplaced(const pugi::xml_node& node);
    std::optional<Fix> wrapFix(const pugi::xml_node& node, const char* wrapper) const;
    bool reportElementAsAttribute(const pugi::xml_node& owner, const pugi::xml_attribute& attribute, TextRange range);
    std::optional<Fix> renameFix(const pugi::xml_node& node, const std::string& meant, Certainty certainty) const;
    static std::optional<std::string> meantAttribute(std::string_view name, const std::vector<std::string_view>& read);

    const PartContext* context = nullptr;
    pugi::xml_node header, preset, container, stream;
    StreamKind streamKind = StreamKind::None;
    std::unordered_set<std::size_t> shadowingInstructions;
    // Audio, video: the keys the preset's Streams stored so far, with the offset of
    // the value; a few keys each, searched in order, kept from preset to preset.
    std::vector<std::pair<std::string_view, TextRange>> writtenByEarlierStream[2];
    pugi::xml_node containerWithoutFormat;  // of the current preset
};

}  // namespace Varnix::Inspection
