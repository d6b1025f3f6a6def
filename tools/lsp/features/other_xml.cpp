/*
 * Recognises XML documents that are not preset collections and writes the diagnostics for them: an
 * empty list, or a single hint that says why the server stays idle.
 */
#include "other_xml.h"

#include <nlohmann/json.hpp>

#include "../protocol/json_rpc.h"
#include "completion_context.h"
#include "diagnostics.h"
#include "varnix_observed/load_model.h"

namespace Varnix::LanguageServer {
namespace {

// The protocol's DiagnosticSeverity for a hint, the mildest of its four levels.
constexpr int kHint = 4;

}  // namespace

bool isOtherXml(std::string_view text) {
    const std::string_view element = documentElementName(text);
    // A text with no element yet is not counted as other XML, since it may still become a
    // collection.
    return !element.empty() && element != documentNames().collectionElement;
}

std::string idleDiagnosticsText(std::string_view text, bool hint) {
    // Still a valid array, which as a published list means that the document has no diagnostics.
    if (!hint) return "[]";
    const std::string message = "varnix-language-server is idle for this document: its element is <" +
                                std::string(documentElementName(text)) + ">, not <" +
                                documentNames().collectionElement + ">";
    // Start and end are the same, so the hint sits at the very beginning and covers no text.
    const nlohmann::json start = {{"line", 0}, {"character", 0}};
    const nlohmann::json diagnostic = {{"range", {{"start", start}, {"end", start}}},
                                       {"severity", kHint},
                                       {"code", "not-a-preset-collection"},
                                       {"source", kDiagnosticSource},
                                       {"message", message}};
    return "[" + jsonText(diagnostic) + "]";
}

}  // namespace Varnix::LanguageServer
