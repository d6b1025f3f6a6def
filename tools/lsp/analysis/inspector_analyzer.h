// The analyzer the server runs with: the inspector's checks on the library's own
// load of the text.
#pragma once

#include <memory>

#include "document_analyzer.h"

namespace Varnix::LanguageServer {

// `keepPresets`: a change inside presets checks only those again (the server's
// way); false: every check is a whole one (to compare with).
std::unique_ptr<DocumentAnalyzer> makeInspectorAnalyzer(bool keepPresets = true);

}  // namespace Varnix::LanguageServer
