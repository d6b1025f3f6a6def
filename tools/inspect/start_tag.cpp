/*
 * Steps through a start tag attribute by attribute and returns the offsets found up to the tag's
 * end or the first thing that does not read as an attribute.
 */
#include "start_tag.h"

namespace Inspect {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool endsName(char c) {
    return isSpace(c) || c == '=' || c == '>' || c == '/';
}

}  // namespace

std::vector<std::size_t> attributeOffsets(const std::string& text, std::size_t nameOffset) {
    std::vector<std::size_t> offsets;
    std::size_t at = nameOffset;
    while (at < text.size() && !endsName(text[at])) ++at;
    while (at < text.size()) {
        while (at < text.size() && isSpace(text[at])) ++at;
        if (at >= text.size() || text[at] == '>' || text[at] == '/' || text[at] == '?') break;
        offsets.push_back(at);
        while (at < text.size() && !endsName(text[at])) ++at;
        while (at < text.size() && (isSpace(text[at]) || text[at] == '=')) ++at;
        if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) break;
        // The value runs to the same kind of quote that opened it, so a > or / inside it does not
        // end the tag.
        const std::size_t close = text.find(text[at], at + 1);
        if (close == std::string::npos) break;
        at = close + 1;
    }
    return offsets;
}

}  // namespace Inspect
