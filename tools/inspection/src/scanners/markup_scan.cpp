/*
 * Tells what piece of markup starts at a '<' and where it ends, by searching the text without
 * building a tree. markupAt looks at the opening characters, hands everything but tags to closedBy
 * or declarationFrom, and reads tags itself with endsName and tagEnd. An unclosed piece ends at
 * the text's size with `closed` false, so a caller can go on from `end` either way.
 */
#include "varnix_inspection/markup_scan.h"

namespace Varnix::Inspection {
namespace {

bool endsName(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/' || c == '=';
}

Markup closedBy(std::string_view text, MarkupKind kind, std::size_t from, std::string_view close) {
    const std::size_t at = text.find(close, from);
    if (at == std::string_view::npos) return {kind, {}, text.size(), false};
    return {kind, {}, at + close.size(), true};
}

// Past a DOCTYPE, whose internal subset may hold '>'.
Markup declarationFrom(std::string_view text, std::size_t from) {
    int brackets = 0;
    for (std::size_t at = from; at < text.size(); ++at) {
        if (text[at] == '[') ++brackets;
        if (text[at] == ']') --brackets;
        // In <!DOCTYPE a [<!ENTITY b "c">]> the first '>' stands at depth 1 and is passed over;
        // the last, back at depth 0, ends it.
        if (text[at] == '>' && brackets <= 0) return {MarkupKind::declaration, {}, at + 1, true};
    }
    return {MarkupKind::declaration, {}, text.size(), false};
}

// The '>' that ends the tag starting at `at`, quotes respected; the text's size when none.
std::size_t tagEnd(std::string_view text, std::size_t at) {
    char quote = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return at;
        }
    }
    return text.size();
}

}  // namespace

Markup markupAt(std::string_view text, std::size_t at) {
    // Comments and CDATA sections also begin with "<!", so they must be tested before the
    // declaration. The search starts past the opener, so "<!-->" is not closed by its own dashes.
    if (text.compare(at, 4, "<!--") == 0) return closedBy(text, MarkupKind::comment, at + 4, "-->");
    if (text.compare(at, 9, "<![CDATA[") == 0) return closedBy(text, MarkupKind::cdata, at + 9, "]]>");
    if (text.compare(at, 2, "<?") == 0) return closedBy(text, MarkupKind::instruction, at + 2, "?>");
    if (text.compare(at, 2, "<!") == 0) return declarationFrom(text, at + 2);
    const bool end = text.compare(at, 2, "</") == 0;
    const std::size_t nameBegin = at + (end ? 2 : 1);
    std::size_t nameEnd = nameBegin;
    while (nameEnd < text.size() && !endsName(text[nameEnd])) ++nameEnd;
    const std::size_t close = tagEnd(text, nameEnd);
    const bool closed = close < text.size();
    // For "<a/>" the '>' is at 3 and the '/' before it makes the tag empty.
    const bool empty = !end && closed && close > at && text[close - 1] == '/';
    const MarkupKind kind = end ? MarkupKind::endTag : empty ? MarkupKind::emptyElementTag : MarkupKind::startTag;
    return {kind, text.substr(nameBegin, nameEnd - nameBegin), closed ? close + 1 : text.size(), closed};
}

}  // namespace Varnix::Inspection
