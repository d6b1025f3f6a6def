// The findings of a checked document as the protocol's Diagnostic objects: the
// same severities, check names (as codes) and messages as varnix-inspect --check.
#pragma once

#include <nlohmann/json.hpp>

#include "checked_document.h"

namespace Varnix::LanguageServer {

inline constexpr const char* kDiagnosticSource = "varnix";

// Without its related places, as a code action names it.
nlohmann::json diagnosticJson(const Inspection::Finding& finding, Position start, Position end);
// Every finding, in document order, as the text of a JSON array. Each diagnostic
// is written on its own: a collection with tens of thousands of findings is
// never held as one large JSON tree. With `checksDocumentation` (the
// URI of inspect.md) each finding of a check links to the check's section.
std::string diagnosticsText(const CheckedDocument& document, PositionEncoding encoding,
                            const std::string& checksDocumentation = {});

}  // namespace Varnix::LanguageServer
