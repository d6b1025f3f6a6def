// --print-config FILE: the team's settings in effect for FILE, as JSON: the
// files they come from (the nearest first), the failing severity and every
// check's severity or "off".
#pragma once

#include <string>

#include "varnix_inspection/configuration.h"

namespace Varnix::Inspect {

// `failAt`: --fail-on or --strict when given; they win over the files' failOn.
std::string configurationReport(const Varnix::Inspection::Configuration& configuration,
                                std::optional<Varnix::Inspection::Severity> failAt);

}  // namespace Varnix::Inspect
