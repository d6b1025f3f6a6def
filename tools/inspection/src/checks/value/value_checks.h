// Checks of one value the loader read: how its text became what the host gets,
// compared with how it is written.
#pragma once

#include "registry/finding_list.h"
#include "varnix_observed/load_observer.h"

namespace Varnix::Inspection {

struct ValueSite {
    TextRange range;             // the value's text in the document
    bool exact = false;          // the range holds the text byte for byte, so parts of it can be placed
    bool streamSelected = true;  // a parameter: its Stream selects a kind
};

void checkValue(const ValueRead& value, const ValueSite& site, FindingList& findings);

// "Bitrate \"128k\"", shortened when long.
std::string subjectOf(const ValueRead& value);

}  // namespace Varnix::Inspection
