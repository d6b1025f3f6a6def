// The one way the server has a document checked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "varnix_inspection/configuration.h"
#include "varnix_inspection/inspection.h"

namespace Varnix::LanguageServer {

class DocumentAnalyzer {
public:
    virtual ~DocumentAnalyzer() = default;
    // Never fails for bad text: a document that is not a collection gives findings.
    // The values the host gets may be left out: only a hover needs them.
    virtual Inspection::Inspection analyze(std::string_view text) const = 0;
    // The same, with the name the library's messages give the document (its URI).
    virtual Inspection::Inspection analyzeNamed(std::string_view text, const std::string& /*name*/) const { return analyze(text); }
    // The same, with the findings as the team's configuration wants them.
    virtual Inspection::Inspection analyzeConfigured(std::string_view text, const std::string& name,
                                                     const Inspection::Configuration& /*configuration*/) const {
        return analyzeNamed(text, name);
    }
    // The values the host gets, for a hover on the same text.
    virtual std::vector<Inspection::ValueSpan> hostValues(std::string_view text) const { return analyze(text).values; }
};

}  // namespace Varnix::LanguageServer
