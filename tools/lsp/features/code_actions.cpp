/*
 * Answers a code action request from the findings kept in a checked document, without inspecting
 * the text again. One pass keeps the findings that carry a fix and touch the range, and gathers
 * their byte offsets. One call turns those into client positions, and a last pass builds each
 * action from its finding and its share of the positions.
 */
#include "code_actions.h"

#include <algorithm>

#include "diagnostics.h"
#include "lsp_range.h"

namespace Varnix::LanguageServer {
namespace {

constexpr const char* kQuickFix = "quickfix";

// A client that asks only for other kinds of actions gets none.
bool wantsQuickFixes(const nlohmann::json& context) {
    // A context without an `only` array sets no filter; an empty array is a filter that no kind
    // passes.
    if (!context.is_object()) return true;
    const auto only = context.find("only");
    if (only == context.end() || !only->is_array()) return true;
    return std::any_of(only->begin(), only->end(), [](const nlohmann::json& kind) {
        return kind == kQuickFix || kind == "";  // "" is the parent of every kind
    });
}

}  // namespace

nlohmann::json codeActionsFor(const CheckedDocument& document, Inspection::TextRange requested,
                              const nlohmann::json& context, PositionEncoding encoding) {
    nlohmann::json actions = nlohmann::json::array();
    if (!wantsQuickFixes(context)) return actions;
    std::vector<const Inspection::Finding*> fixable;
    std::vector<std::size_t> offsets;
    for (const Inspection::Finding& finding : document.inspection.findings) {
        if (!finding.fix || !touches(finding.range, requested.begin, requested.end)) continue;
        fixable.push_back(&finding);
        // Four offsets per finding in this fixed order, so finding i owns positions 4i to 4i+3:
        // for i = 1 the diagnostic takes 4 and 5, the edit 6 and 7.
        offsets.insert(offsets.end(), {finding.range.begin, finding.range.end, finding.fix->range.begin, finding.fix->range.end});
    }
    const std::vector<Position> positions = document.positions(encoding).positionsOf(offsets);
    for (std::size_t i = 0; i < fixable.size(); ++i) {
        const Inspection::Finding& finding = *fixable[i];
        const nlohmann::json edit = {{"range", rangeJson(positions[4 * i + 2], positions[4 * i + 3])},
                                     {"newText", finding.fix->replacement}};
        actions.push_back({{"title", finding.fix->title},
                           {"kind", kQuickFix},
                           {"isPreferred", finding.fix->certain()},
                           {"diagnostics", {diagnosticJson(finding, positions[4 * i], positions[4 * i + 1])}},
                           {"edit", {{"changes", {{document.uri, {edit}}}}}}});
    }
    return actions;
}

}  // namespace Varnix::LanguageServer
