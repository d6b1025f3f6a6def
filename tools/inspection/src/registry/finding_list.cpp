#include "registry/finding_list.h"

namespace Varnix::Inspection {

void FindingList::add(const char* check, TextRange range, std::string message, std::optional<Fix> fix) {
    const CheckInfo* info = findCheck(check);
    Finding finding;
    finding.check = check;
    finding.severity = info ? info->severity : Severity::warning;
    finding.message = std::move(message);
    finding.range = range;
    finding.fix = std::move(fix);
    findings.push_back(std::move(finding));
}

void FindingList::add(const char* check, TextRange range, std::string message, RelatedPlace related) {
    add(check, range, std::move(message));
    findings.back().related.push_back(std::move(related));
}

void FindingList::addLoadFailure(const char* check, TextRange range, std::string message) {
    add(check, range, std::move(message));
    findings.back().failsLoad = true;
}

Fix replacementFix(TextRange range, const std::string& replacement) {
    return Fix{range, replacement, "write " + replacement};
}

}  // namespace Varnix::Inspection
