// What the host gets for a value, for hover and for the fix engine's comparison:
// its text ("Codec 65540 (ac3)") and its digest (equal values, equal digests).
#pragma once

#include "varnix_inspection/inspection.h"
#include "varnix_observed/load_observer.h"

namespace Varnix::Inspection {

// `presetIndex`: -1 for a header value; `streamSelected`: the value's Stream
// selects a kind; `withText`: the hostValue text too, not only the digest.
ValueSpan valueSpanOf(const ValueRead& value, TextRange range, int presetIndex, bool streamSelected, bool withText);

}  // namespace Varnix::Inspection
