// The one way the server has a document checked.
#pragma once

#include <string_view>
#include <vector>

#include "analysis.h"
#include "varnix_inspection/configuration.h"

namespace Varnix::LanguageServer {

class DocumentAnalyzer {
public:
    virtual ~DocumentAnalyzer() = default;
    // Never fails for bad text: a document that is not a collection gives findings.
    // The values the host gets may be left out: only a hover needs them.
    virtual Analysis analyze(std::string_view text) const = 0;
    // The same, with the findings as the team's configuration wants them.
    virtual Analysis analyzeConfigured(std::string_view text, const Inspection::Configuration&) const { return analyze(text); }
    // The values the host gets, for a hover on the same text.
    virtual std::vector<HostValue> hostValues(std::string_view text) const { return analyze(text).values; }
};

}  // namespace Varnix::LanguageServer
