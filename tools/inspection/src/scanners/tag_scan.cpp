#include "scanners/tag_scan.h"

#include <algorithm>
#include <vector>

namespace Varnix::Inspection {
namespace {

bool endsName(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/' || c == '=';
}

std::size_t afterClose(std::string_view text, std::size_t from, std::string_view close) {
    const std::size_t at = text.find(close, from);
    return at == std::string_view::npos ? text.size() : at + close.size();
}

// Past a DOCTYPE, whose internal subset may hold '>'.
std::size_t afterDoctype(std::string_view text, std::size_t from) {
    int brackets = 0;
    for (std::size_t at = from; at < text.size(); ++at) {
        if (text[at] == '[') ++brackets;
        if (text[at] == ']') --brackets;
        if (text[at] == '>' && brackets <= 0) return at + 1;
    }
    return text.size();
}

// The '>' that ends the tag starting at `at`, quotes respected.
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

enum class TagKind { start, empty, end, other };
struct Tag {
    TagKind kind = TagKind::other;
    std::string_view name;
    std::size_t next = 0;  // the offset after it
};

// The markup at `at` (a '<').
Tag tagAt(std::string_view text, std::size_t at) {
    if (text.compare(at, 4, "<!--") == 0) return {TagKind::other, {}, afterClose(text, at + 4, "-->")};
    if (text.compare(at, 9, "<![CDATA[") == 0) return {TagKind::other, {}, afterClose(text, at + 9, "]]>")};
    if (text.compare(at, 2, "<?") == 0) return {TagKind::other, {}, afterClose(text, at + 2, "?>")};
    if (text.compare(at, 2, "<!") == 0) return {TagKind::other, {}, afterDoctype(text, at + 2)};
    const bool end = text.compare(at, 2, "</") == 0;
    std::size_t nameEnd = at + (end ? 2 : 1);
    while (nameEnd < text.size() && !endsName(text[nameEnd])) ++nameEnd;
    const std::string_view name = text.substr(at + (end ? 2 : 1), nameEnd - at - (end ? 2 : 1));
    const std::size_t close = tagEnd(text, nameEnd);
    const bool empty = !end && close < text.size() && close > at && text[close - 1] == '/';
    return {end ? TagKind::end : empty ? TagKind::empty : TagKind::start, name, close + 1};
}

}  // namespace

std::optional<std::size_t> endTagOf(std::string_view text, std::size_t startTag, std::string_view name) {
    const Tag start = tagAt(text, startTag);
    if (start.kind != TagKind::start) return std::nullopt;
    int depth = 1;
    for (std::size_t at = text.find('<', start.next); at != std::string_view::npos; at = text.find('<', at)) {
        const Tag tag = tagAt(text, at);
        if (tag.name == name && tag.kind == TagKind::start) ++depth;
        if (tag.name == name && tag.kind == TagKind::end && --depth == 0) return at;
        at = tag.next;
    }
    return std::nullopt;
}

std::optional<TagMismatch> firstTagMismatch(std::string_view text) {
    std::vector<std::pair<std::string_view, std::size_t>> open;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
        const Tag tag = tagAt(text, at);
        if (tag.kind == TagKind::start) open.emplace_back(tag.name, at);
        if (tag.kind == TagKind::end) {
            if (open.empty()) return TagMismatch{{}, std::string(tag.name), 0, at};
            if (open.back().first != tag.name) {
                return TagMismatch{std::string(open.back().first), std::string(tag.name), open.back().second, at};
            }
            open.pop_back();
        }
        at = tag.next;
    }
    return std::nullopt;
}

std::optional<OpenTag> openAtEnd(std::string_view text) {
    std::vector<std::pair<std::string_view, std::size_t>> open;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
        const Tag tag = tagAt(text, at);
        if (tag.kind == TagKind::start) open.emplace_back(tag.name, at);
        if (tag.kind == TagKind::end && !open.empty() && open.back().first == tag.name) open.pop_back();
        at = tag.next;
    }
    if (open.empty()) return std::nullopt;
    return OpenTag{std::string(open.back().first), open.back().second};
}

std::size_t afterStartTag(std::string_view text, std::size_t at) { return std::min(tagAt(text, at).next, text.size()); }

}  // namespace Varnix::Inspection
