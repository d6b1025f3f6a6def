#include "fix_all.h"

#include <algorithm>

#include "lsp_range.h"
#include "varnix_inspection/fix_engine.h"

namespace Varnix::LanguageServer {
namespace {

nlohmann::json textEditsJson(const std::vector<Inspection::TextEdit>& edits, const TextPositions& positions) {
    std::vector<std::size_t> offsets;
    for (const Inspection::TextEdit& edit : edits) offsets.insert(offsets.end(), {edit.range.begin, edit.range.end});
    const std::vector<Position> at = positions.positionsOf(offsets);
    nlohmann::json json = nlohmann::json::array();
    for (std::size_t i = 0; i < edits.size(); ++i) {
        json.push_back({{"range", rangeJson(at[2 * i], at[2 * i + 1])}, {"newText", edits[i].replacement}});
    }
    return json;
}

// A versioned edit is refused by the client when the document changed since
// the check: text typed meanwhile is never overwritten.
nlohmann::json workspaceEdit(const CheckedDocument& document, nlohmann::json edits, bool versioned) {
    if (versioned && document.version.is_number_integer()) {
        return {{"documentChanges",
                 {{{"textDocument", {{"uri", document.uri}, {"version", document.version}}}, {"edits", std::move(edits)}}}}};
    }
    return {{"changes", {{document.uri, std::move(edits)}}}};
}

}  // namespace

bool asksForFixAll(const nlohmann::json& context) {
    if (!context.is_object()) return false;
    const auto only = context.find("only");
    if (only == context.end() || !only->is_array()) return false;
    // Kinds form a hierarchy split at the dots, so a request for "source" covers source.fixAll
    // too. A list with just "quickfix" gives false, as does an empty one.
    return std::any_of(only->begin(), only->end(),
                       [](const nlohmann::json& kind) { return kind == kFixAllKind || kind == "source"; });
}

nlohmann::json fixAllActions(const CheckedDocument& document, PositionEncoding encoding, const FixAllSettings& settings) {
    nlohmann::json actions = nlohmann::json::array();
    const std::string_view text = document.text();
    Inspection::FixOptions options;
    options.inspect.hostView = false;
    options.inspect.name = document.uri;
    options.configuration = settings.configuration;
    const Inspection::FixOutcome outcome = Inspection::fixDocument(text, options);
    // The engine reads the bytes as their declaration says; the edit is made only
    // when it read them as the very text the editor holds, and its edits give
    // the text it checked.
    if (!outcome.changed() || outcome.textBefore != text || Inspection::applyEdits(text, outcome.edits) != outcome.textAfter) {
        return actions;
    }
    const std::size_t count = outcome.applied.size();
    nlohmann::json edits = textEditsJson(outcome.edits, document.positions(encoding));
    actions.push_back({{"title", "Apply " + std::to_string(count) + (count == 1 ? " varnix fix" : " varnix fixes")},
                       {"kind", kFixAllKind},
                       {"edit", workspaceEdit(document, std::move(edits), settings.versioned)}});
    return actions;
}

}  // namespace Varnix::LanguageServer
