// An inspection as the load leaves it, before the checks across presets, the
// suppressions and the order of the findings, with its messages' places still
// marked (place_markers.h): what a check put together from kept presets starts from.
#pragma once

#include <string_view>

#include "checks/across_presets/across_presets.h"
#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

struct RawInspection {
    Inspection inspection;
    CollectionFacts facts;
};

// The document loaded and checked, what misnamed elements and attributes hold
// included (revealed_findings.h).
RawInspection inspectRaw(std::string_view bytes, const InspectOptions& options);

// The same without what misnamed elements and attributes hold.
RawInspection loadedRaw(std::string_view bytes, const InspectOptions& options);

// The checks across presets (when the walk ended), the reason of a failed load,
// the suppressions, the order of findings and values, and the places written.
Inspection finishedInspection(RawInspection raw);

// The last steps of every inspection, a kept one too: suppressions, the
// findings and values in document order, the marked places written.
void finishFindings(Inspection& inspection);

}  // namespace Varnix::Inspection
