// Loads a collection through the exported loadPresetCollection and reads back,
// through the stand-in Kestrin library, everything the host would see.
#pragma once

#include <string>

#include "report.h"

namespace Inspect {

HostView loadThroughLibrary(const std::string& path);

}  // namespace Inspect
