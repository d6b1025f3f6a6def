// Adds findings with the severity their check is declared with (check_registry.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

class FindingList {
public:
    explicit FindingList(std::vector<Finding>& into) : findings(into) {}

    void add(CheckId check, TextRange range, std::string message, std::optional<Fix> fix = std::nullopt);
    // A finding whose message names another place.
    void add(CheckId check, TextRange range, std::string message, RelatedPlace related);
    // A finding made by another list, as it is.
    void add(Finding finding) { findings.push_back(std::move(finding)); }
    // A finding of something that makes the load fail.
    void addLoadFailure(CheckId check, TextRange range, std::string message);

private:
    std::vector<Finding>& findings;
};

// A fix that writes `replacement` over `range`, titled "write REPLACEMENT".
Fix replacementFix(TextRange range, const std::string& replacement, Certainty certainty);

}  // namespace Varnix::Inspection
