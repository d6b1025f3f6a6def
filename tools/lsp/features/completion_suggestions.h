// What may be written at the cursor, from the names the library itself reads:
// its element and attribute names, the parameters of each kind of Stream, the
// words of a Stream's type and its codec and container-format tables.
#pragma once

#include <string>
#include <vector>

#include "completion_context.h"

namespace Varnix::LanguageServer {

enum class SuggestionKind { element, attribute, value, closingTag, snippet };

struct Suggestion {
    std::string label;
    std::string insert;  // replaces the text from the context's wordBegin to the cursor
    std::string detail;
    std::string documentation;
    SuggestionKind kind = SuggestionKind::element;
    bool snippet = false;  // `insert` holds tab stops ($1, ${1:text})
};

struct SuggestionStyle {
    bool snippets = false;  // the client takes tab stops
    std::string indent;     // the cursor line's leading white space, for text of several lines
};

// Nothing for a document whose element is not a PresetCollection.
std::vector<Suggestion> suggestionsFor(const CompletionContext& context, const SuggestionStyle& style);

}  // namespace Varnix::LanguageServer
