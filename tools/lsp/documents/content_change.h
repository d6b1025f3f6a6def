// One entry of a didChange notification's contentChanges: either the whole new
// text, or a range of the current text (in the client's positions) and what
// replaces it.
#pragma once

#include <nlohmann/json.hpp>

#include "open_document.h"
#include "position_encoding.h"

namespace Varnix::LanguageServer {

// Throws RequestError (invalid params) for a change that is not one of the two forms.
void applyContentChange(OpenDocument& document, nlohmann::json& change, PositionEncoding encoding);

}  // namespace Varnix::LanguageServer
