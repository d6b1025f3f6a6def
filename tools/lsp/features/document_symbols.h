// The collection's presets as DocumentSymbol objects, for an editor's outline.
#pragma once

#include <nlohmann/json.hpp>

#include "checked_document.h"

namespace Varnix::LanguageServer {

nlohmann::json documentSymbolsOf(const CheckedDocument& document, PositionEncoding encoding);

}  // namespace Varnix::LanguageServer
