/*
 * Offers all fixes of a document as one code action. asksForFixAll tells whether the client named
 * the kind; fixAllActions runs the fix engine on the text and wraps its result in an edit that
 * replaces the whole document.
 */
#include "fix_all.h"

#include <algorithm>

#include "lsp_range.h"
#include "varnix_inspection/fix_engine.h"

namespace Varnix::LanguageServer {

bool asksForFixAll(const nlohmann::json& context) {
    if (!context.is_object()) return false;
    const auto only = context.find("only");
    if (only == context.end() || !only->is_array()) return false;
    // Kinds form a hierarchy split at the dots, so a request for "source" covers source.fixAll
    // too. A list with just "quickfix" gives false, as does an empty one.
    return std::any_of(only->begin(), only->end(),
                       [](const nlohmann::json& kind) { return kind == kFixAllKind || kind == "source"; });
}

nlohmann::json fixAllActions(const CheckedDocument& document, PositionEncoding encoding) {
    nlohmann::json actions = nlohmann::json::array();
    const std::string& text = document.inspection.text;
    Inspection::FixOptions options;
    options.inspect.hostView = false;
    const Inspection::FixOutcome outcome = Inspection::fixDocument(text, options);
    // The engine reads the bytes as their declaration says; the edit is made only
    // when it read them as the very text the editor holds.
    if (!outcome.changed() || outcome.textBefore != text) return actions;
    const std::size_t count = outcome.applied.size();
    // The range is measured in the document's own text, from byte 0 to its size, so it fits only
    // as long as the engine worked on that same text.
    const nlohmann::json edit = {{"range", rangeJson(document.positions(encoding), Inspection::TextRange{0, text.size()})},
                                 {"newText", outcome.textAfter}};
    actions.push_back({{"title", "Apply " + std::to_string(count) + (count == 1 ? " varnix fix" : " varnix fixes")},
                       {"kind", kFixAllKind},
                       {"edit", {{"changes", {{document.uri, {edit}}}}}}});
    return actions;
}

}  // namespace Varnix::LanguageServer
