/*
 * Appends findings to the caller's vector, taking each severity from the check's row; the special
 * forms add a plain finding first and then complete it.
 */
#include "registry/finding_list.h"

namespace Varnix::Inspection {

void FindingList::add(CheckId check, TextRange range, std::string message, std::optional<Fix> fix) {
    Finding finding;
    finding.check = check;
    finding.severity = checkInfo(check).severity;
    finding.message = std::move(message);
    finding.range = range;
    finding.fix = std::move(fix);
    findings.push_back(std::move(finding));
}

void FindingList::add(CheckId check, TextRange range, std::string message, RelatedPlace related) {
    add(check, range, std::move(message));
    // back() is the finding the line above has just appended, so nothing may be added between the
    // two.
    findings.back().related.push_back(std::move(related));
}

void FindingList::addLoadFailure(CheckId check, TextRange range, std::string message) {
    add(check, range, std::move(message));
    findings.back().failsLoad = true;
}

Fix replacementFix(TextRange range, const std::string& replacement, Certainty certainty) {
    // The same text serves as the replacement and, after "write ", as the title.
    return Fix{range, replacement, "write " + replacement, certainty};
}

}  // namespace Varnix::Inspection
