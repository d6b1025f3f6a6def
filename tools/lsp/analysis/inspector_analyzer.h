// The analyzer the server runs with: the inspector's checks on the library's own
// load of the text.
#pragma once

#include <memory>

#include "document_analyzer.h"

namespace Varnix::LanguageServer {

std::unique_ptr<DocumentAnalyzer> makeInspectorAnalyzer();

}  // namespace Varnix::LanguageServer
