// A finding's identity across edits of the file: what it is about, not where it
// stands, so a saved baseline still knows it after lines were added above it.
#pragma once

#include <string>
#include <vector>

#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

// One per finding, in order: the check, the text of the line it starts on
// (without its indentation) and the text it covers, hashed; findings that agree
// in all three are told apart by their order (":2", ":3").
std::vector<std::string> findingFingerprints(const Inspection& inspection);

}  // namespace Varnix::Inspection
