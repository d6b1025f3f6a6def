// What changed in a document's findings from one check to the next, as the page
// is told it after a keystroke: the findings before the change that stayed as
// they were, those after it that only moved with the text, and the rest, which
// are written out. Applied to the list the page holds, it gives the list the
// JSON report has for the new text, exactly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "varnix_inspection/inspection.h"

namespace Varnix::Web {

// new findings = old[0, keep) + now[keep, now.size() - (old.size() - keep - drop))
//              + old[keep + drop, old.size()) with every offset moved by `offsetShift`
//              and every line by `lineShift` (their columns stay).
struct FindingsDelta {
    std::size_t keep = 0;
    std::size_t drop = 0;
    std::int64_t offsetShift = 0;
    std::int64_t lineShift = 0;
    std::size_t insertBegin = 0;  // the written findings: now.findings[insertBegin, insertEnd)
    std::size_t insertEnd = 0;
};

// `before`: the inspection the page was last told of; `now`: of the new text.
FindingsDelta findingsDelta(const Varnix::Inspection::Inspection& before, const Varnix::Inspection::Inspection& now);

}  // namespace Varnix::Web
