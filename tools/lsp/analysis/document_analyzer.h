// The one way the server has a document checked.
#pragma once

#include <string_view>

#include "analysis.h"

namespace Varnix::LanguageServer {

class DocumentAnalyzer {
public:
    virtual ~DocumentAnalyzer() = default;
    // Never fails for bad text: a document that is not a collection gives findings.
    virtual Analysis analyze(std::string_view text) const = 0;
};

}  // namespace Varnix::LanguageServer
