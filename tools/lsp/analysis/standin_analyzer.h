// A stand-in analyzer until the inspector's core is available to the server:
// parse errors and the presets' names only.
#pragma once

#include "document_analyzer.h"

namespace Varnix::LanguageServer {

class StandinAnalyzer : public DocumentAnalyzer {
public:
    Analysis analyze(std::string_view text) const override;
};

}  // namespace Varnix::LanguageServer
