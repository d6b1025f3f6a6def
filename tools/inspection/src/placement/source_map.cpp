#include "placement/source_map.h"

#include <cstring>

namespace Varnix::Inspection {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool endsName(char c) {
    return isSpace(c) || c == '=' || c == '>' || c == '/';
}

std::size_t parserOffset(const pugi::xml_node& node) {
    const std::ptrdiff_t offset = node.offset_debug();
    return offset < 0 ? 0 : static_cast<std::size_t>(offset);
}

}  // namespace

std::size_t SourceMap::endTagBegin(const pugi::xml_node& element) const {
    const pugi::xml_node next = element.next_sibling();
    const pugi::xml_node parent = element.parent();
    const std::size_t following = next                                       ? nodeBegin(next)
                                  : parent.type() == pugi::node_element ? endTagBegin(parent)
                                                                         : text.size();
    if (following == 0) return 0;
    const std::size_t at = text.rfind("</", following - 1);
    return at == std::string_view::npos ? following : at;
}

std::size_t SourceMap::nodeBegin(const pugi::xml_node& node) const {
    std::size_t offset = parserOffset(node);
    const auto back = [&offset](std::size_t by) { offset = offset >= by ? offset - by : 0; };
    switch (node.type()) {
        case pugi::node_element:
        case pugi::node_declaration: back(1); break;
        case pugi::node_pi: back(2); break;
        case pugi::node_cdata: back(9); break;
        case pugi::node_comment: back(4); break;
        case pugi::node_pcdata:
            while (offset < text.size() && isSpace(text[offset])) ++offset;
            break;
        default: break;
    }
    return offset < text.size() ? offset : text.size();
}

TextRange SourceMap::nodeRange(const pugi::xml_node& node) const {
    const std::size_t begin = nodeBegin(node);
    switch (node.type()) {
        case pugi::node_element: return {begin, std::min(text.size(), begin + 1 + std::strlen(node.name()))};
        case pugi::node_pi: return {begin, std::min(text.size(), begin + 2 + std::strlen(node.name()))};
        case pugi::node_pcdata: {
            std::size_t end = text.find('<', begin);
            if (end == std::string_view::npos) end = text.size();
            while (end > begin && isSpace(text[end - 1])) --end;
            return {begin, end};
        }
        case pugi::node_cdata: {
            const std::size_t close = text.find("]]>", begin);
            return {begin, close == std::string_view::npos ? text.size() : close + 3};
        }
        default: return {begin, std::min(text.size(), begin + 1)};
    }
}

const SourceMap::AttributeSpan* SourceMap::spanOf(const pugi::xml_node& owner, const pugi::xml_attribute& attribute) {
    if (owner.hash_value() != cachedOwner) {
        cachedOwner = owner.hash_value();
        spans.clear();
        indexOfAttribute.clear();
        std::size_t at = parserOffset(owner);
        while (at < text.size() && !endsName(text[at])) ++at;
        while (at < text.size()) {
            while (at < text.size() && isSpace(text[at])) ++at;
            if (at >= text.size() || text[at] == '>' || text[at] == '/' || text[at] == '?') break;
            AttributeSpan span{at, at, at};
            while (at < text.size() && !endsName(text[at])) ++at;
            while (at < text.size() && (isSpace(text[at]) || text[at] == '=')) ++at;
            if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) break;
            const std::size_t close = text.find(text[at], at + 1);
            if (close == std::string_view::npos) break;
            span.valueBegin = at + 1;
            span.valueEnd = close;
            spans.push_back(span);
            at = close + 1;
        }
        std::size_t index = 0;
        for (pugi::xml_attribute each = owner.first_attribute(); each; each = each.next_attribute()) {
            indexOfAttribute.emplace(each.hash_value(), index++);
        }
    }
    const auto found = indexOfAttribute.find(attribute.hash_value());
    if (found == indexOfAttribute.end() || found->second >= spans.size()) return nullptr;
    return &spans[found->second];
}

TextRange SourceMap::attributeRange(const pugi::xml_node& owner, const pugi::xml_attribute& attribute) {
    const AttributeSpan* span = spanOf(owner, attribute);
    if (!span) return nodeRange(owner);
    return {span->name, std::min(text.size(), span->valueEnd + 1)};
}

TextRange SourceMap::attributeValueRange(const pugi::xml_node& owner, const pugi::xml_attribute& attribute) {
    const AttributeSpan* span = spanOf(owner, attribute);
    if (!span) return nodeRange(owner);
    return {span->valueBegin, span->valueEnd};
}

TextRange SourceMap::valueRange(const pugi::xml_node& element) const {
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata) {
            const std::size_t begin = parserOffset(child);
            std::size_t end = text.find('<', begin);
            return {begin, end == std::string_view::npos ? text.size() : end};
        }
        if (child.type() == pugi::node_cdata) {
            const std::size_t begin = parserOffset(child);
            const std::size_t end = text.find("]]>", begin);
            return {begin, end == std::string_view::npos ? text.size() : end};
        }
    }
    return nodeRange(element);
}

bool SourceMap::holdsExactly(TextRange range, std::string_view value) const {
    return range.end >= range.begin && range.end <= text.size() &&
           text.substr(range.begin, range.end - range.begin) == value;
}

}  // namespace Varnix::Inspection
