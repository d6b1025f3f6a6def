// The initialize result: what this server offers.
#pragma once

#include <nlohmann/json.hpp>

#include "../documents/position_encoding.h"

namespace Varnix::LanguageServer {

inline constexpr const char* kServerName = "varnix-language-server";

nlohmann::json initializeResult(PositionEncoding encoding);

// Whether the client's completion items may hold tab stops.
bool takesSnippetCompletions(const nlohmann::json& clientCapabilities);

// Whether the client takes a WorkspaceEdit's documentChanges, each for one version of a document.
bool takesVersionedEdits(const nlohmann::json& clientCapabilities);

}  // namespace Varnix::LanguageServer
