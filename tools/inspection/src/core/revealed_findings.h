// What a misnamed element or attribute holds (<stream>, <MediaFromat>, Name=),
// checked as if it were renamed: the loader passes over it, so without this its
// mistakes would show only once the first one is fixed.
#pragma once

#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

// Adds to `inspection` the findings that its text, with every rename fix that
// keeps the name's length made, has inside the renamed elements and attributes,
// each told as found once renamed. `options`: those of the inspection.
void addRevealedFindings(Inspection& inspection, const InspectOptions& options);

}  // namespace Varnix::Inspection
