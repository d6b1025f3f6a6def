// The checks that span presets: ids and names used twice, a defaultPreset that
// names no preset, and each outline entry reaching to the next preset. They are
// made from the outline and the header alone, once the presets are known, so a
// whole check and one put together from kept presets make them the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

// What the load of one document tells the checks across its presets.
struct CollectionFacts {
    bool walked = false;  // the walk of a parsed document ended
    bool hasDefaultPreset = false;
    int32_t defaultPreset = 0;
    TextRange defaultPresetRange;
    TextRange headerRange;   // where a defaultPreset that is not written is told
    std::size_t listEnd = 0;  // where the last preset's outline entry ends
    std::vector<std::size_t> presetLogStarts;  // the log records written before each preset
};

// Findings in the order a full check makes them; messages name places by markers.
void checkAcrossPresets(Inspection& inspection, const CollectionFacts& facts);

}  // namespace Varnix::Inspection
