// The collection's presets as DocumentSymbol objects, for an editor's outline.
#pragma once

#include <nlohmann/json.hpp>

#include "checked_document.h"

namespace Varnix::LanguageServer {

// As JSON text: one symbol for each of tens of thousands of presets.
std::string documentSymbolsText(const CheckedDocument& document, PositionEncoding encoding);

}  // namespace Varnix::LanguageServer
