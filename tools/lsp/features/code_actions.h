// Quick fixes: each finding with a suggestion, in or touching the requested
// range, becomes a code action whose WorkspaceEdit makes the replacement.
#pragma once

#include <nlohmann/json.hpp>

#include "checked_document.h"

namespace Varnix::LanguageServer {

nlohmann::json codeActionsFor(const CheckedDocument& document, Inspection::TextRange requested,
                              const nlohmann::json& context, PositionEncoding encoding);

}  // namespace Varnix::LanguageServer
