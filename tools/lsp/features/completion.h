// textDocument/completion: what may be written at the cursor, as a
// CompletionList whose items replace the name or value being typed. It reads the
// document's current text, checked or not, well-formed or not.
#pragma once

#include <nlohmann/json.hpp>

#include "../documents/open_document.h"
#include "../documents/text_position.h"

namespace Varnix::LanguageServer {

nlohmann::json completionAt(const OpenDocument& document, Position cursor, PositionEncoding encoding, bool snippets);

}  // namespace Varnix::LanguageServer
