/*
 * Closes the outline of a document's presets and reports ids and names used twice and a default
 * index outside the list. The entry point first stretches the outline entries in place, then runs
 * three checks that read the outline and the collection's facts, not the text. Both duplicate
 * checks share one search that pairs a repeat with the earliest preset holding the same value.
 */
#include "checks/across_presets/across_presets.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "registry/finding_list.h"
#include "placement/place_markers.h"
#include "varnix_text/terminal_text.h"

namespace Varnix::Inspection {
namespace {

// Each entry reaches to the next preset, the last one to the list's end tag.
void extendOutline(std::vector<PresetOutline>& outline, std::size_t listEnd) {
    for (std::size_t index = 0; index < outline.size(); ++index) {
        const std::size_t next = index + 1 < outline.size() ? outline[index + 1].range.begin : listEnd;
        // The larger end wins, so an entry never shrinks: presets beginning at 100 and 180 with
        // the list's end at 260 end at 180 and 260.
        outline[index].range.end = std::max(outline[index].range.end, next);
    }
}

// Calls `repeated(preset, first)` for each preset whose non-empty `key` an earlier preset has.
template <typename Key, typename Repeated>
void forEachRepeat(const std::vector<PresetOutline>& outline, Key key, Repeated repeated) {
    // The keys are views into the outline's own strings, so `key` must return a view of the
    // preset's member, not of a temporary.
    std::unordered_map<std::string_view, const PresetOutline*> first;
    for (const PresetOutline& preset : outline) {
        const std::string_view value = key(preset);
        if (value.empty()) continue;
        // emplace leaves an existing entry alone, so a third use is reported against the first,
        // not the second.
        const auto [earlier, added] = first.emplace(value, &preset);
        if (!added) repeated(preset, *earlier->second);
    }
}

void checkDuplicateIds(const std::vector<PresetOutline>& outline, FindingList& findings) {
    forEachRepeat(
        outline, [](const PresetOutline& preset) -> std::string_view { return preset.id; },
        [&findings](const PresetOutline& preset, const PresetOutline& other) {
            findings.add(CheckId::duplicateId, preset.idRange,
                         "id " + Text::quotedValue(preset.id) + " is used again: preset " + std::to_string(other.index) +
                             " (" + placeMarker(other.idRange.begin) + ") has it too",
                         RelatedPlace{other.idRange, "the id of preset " + std::to_string(other.index)});
        });
}

void checkDuplicateNames(const std::vector<PresetOutline>& outline, FindingList& findings) {
    forEachRepeat(
        outline, [](const PresetOutline& preset) -> std::string_view { return preset.name; },
        [&findings](const PresetOutline& preset, const PresetOutline& other) {
            findings.add(CheckId::duplicateName, preset.nameRange,
                         "name " + Text::quotedValue(preset.name) + " is used again: preset " +
                             std::to_string(other.index) + " (" + placeMarker(other.nameRange.begin) +
                             ") has it too, and the host's menu cannot tell the two apart");
        });
}

void checkDefaultPreset(std::size_t presets, const CollectionFacts& facts, FindingList& findings) {
    // Signed, so that a negative defaultPreset compares as negative rather than as a huge unsigned
    // number.
    const long long count = static_cast<long long>(presets);
    // An empty collection passes only when defaultPreset is not written: a written 0 fails 0 < 0
    // and is reported.
    if ((facts.defaultPreset >= 0 && facts.defaultPreset < count) || (!facts.hasDefaultPreset && count == 0)) return;
    const std::string range = count == 0   ? "the collection has no presets"
                              : count == 1 ? "the only preset has index 0"
                                           : "the presets have the indexes 0 to " + std::to_string(count - 1);
    findings.add(CheckId::defaultPreset, facts.hasDefaultPreset ? facts.defaultPresetRange : facts.headerRange,
                 "defaultPreset " + std::to_string(facts.defaultPreset) + " is no index of a preset: " + range);
}

}  // namespace

void checkAcrossPresets(Inspection& inspection, const CollectionFacts& facts) {
    extendOutline(inspection.presets, facts.listEnd);
    FindingList findings(inspection.findings);
    // Ids, then names, then the default index: this sequence sets the order in which the findings
    // are added.
    checkDuplicateIds(inspection.presets, findings);
    checkDuplicateNames(inspection.presets, findings);
    checkDefaultPreset(inspection.presets.size(), facts, findings);
}

}  // namespace Varnix::Inspection
