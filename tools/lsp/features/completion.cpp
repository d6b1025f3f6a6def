/*
 * Builds the completion list by turning the cursor into an offset, asking what is being written
 * there, and mapping each suggestion to an item. The items share one edit range, from the start of
 * the word to the cursor, so text after the cursor stays.
 */
#include "completion.h"

#include <string>

#include "completion_suggestions.h"
#include "lsp_range.h"

namespace Varnix::LanguageServer {
namespace {

int itemKind(SuggestionKind kind) {
    switch (kind) {
    case SuggestionKind::element: return 5;      // Field
    case SuggestionKind::attribute: return 10;   // Property
    case SuggestionKind::value: return 20;       // EnumMember
    case SuggestionKind::closingTag: return 14;  // Keyword
    case SuggestionKind::snippet: return 15;     // Snippet
    }
    return 1;
}

constexpr int kPlainText = 1;
constexpr int kSnippet = 2;
constexpr int kInsertAsIs = 1;  // the snippet carries the line's indentation itself

// Stops at the offset, so a cursor inside the indentation yields just the part before it.
std::string leadingSpace(const OpenDocument& document, std::size_t offset) {
    const std::size_t begin = document.lines.lineStart(document.lines.lineOf(offset));
    std::size_t end = begin;
    while (end < offset && (document.text[end] == ' ' || document.text[end] == '\t')) ++end;
    return document.text.substr(begin, end - begin);
}

// The library's order, kept whatever order the client sorts labels in.
std::string sortText(std::size_t index) {
    // Clients compare this as text, where "10" would come before "2"; padded to four digits they
    // are "0010" and "0002".
    std::string text = std::to_string(index);
    // The sizes are unsigned, so the length is tested before it is subtracted.
    return std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
}

}  // namespace

nlohmann::json completionAt(const OpenDocument& document, Position cursor, PositionEncoding encoding, bool snippets) {
    const TextPositions positions(document.text, document.lines, encoding);
    const std::size_t offset = positions.offsetOf(cursor);
    const CompletionContext context = completionContextAt(document.text, offset);
    const std::vector<Suggestion> suggestions = suggestionsFor(context, SuggestionStyle{snippets, leadingSpace(document, offset)});
    nlohmann::json items = nlohmann::json::array();
    if (!suggestions.empty()) {
        const nlohmann::json range = rangeJson(positions, Inspection::TextRange{context.wordBegin, offset});
        for (std::size_t i = 0; i < suggestions.size(); ++i) {
            const Suggestion& suggestion = suggestions[i];
            // The label doubles as the filter text, so what is typed is matched against it and not
            // against the inserted text.
            items.push_back({{"label", suggestion.label},
                             {"kind", itemKind(suggestion.kind)},
                             {"detail", suggestion.detail},
                             {"documentation", {{"kind", "plaintext"}, {"value", suggestion.documentation}}},
                             {"sortText", sortText(i)},
                             {"filterText", suggestion.label},
                             {"insertTextFormat", suggestion.snippet ? kSnippet : kPlainText},
                             {"insertTextMode", kInsertAsIs},
                             {"textEdit", {{"range", range}, {"newText", suggestion.insert}}}});
        }
    }
    // A complete list lets the client narrow it as typing goes on without asking again. With no
    // suggestions it is still returned, with no items.
    return nlohmann::json{{"isIncomplete", false}, {"items", std::move(items)}};
}

}  // namespace Varnix::LanguageServer
