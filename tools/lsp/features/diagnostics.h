// The findings of a checked document as the protocol's Diagnostic objects: the
// same severities, check names (as codes) and messages as varnix-inspect --check.
#pragma once

#include <nlohmann/json.hpp>

#include "checked_document.h"

namespace Varnix::LanguageServer {

inline constexpr const char* kDiagnosticSource = "varnix";

nlohmann::json diagnosticJson(const Finding& finding, const nlohmann::json& range);
// Every finding, in document order.
nlohmann::json diagnosticsOf(const CheckedDocument& document, PositionEncoding encoding);

}  // namespace Varnix::LanguageServer
