/*
 * Works out text ranges for pugixml nodes, attributes and values from the single offset the parser
 * keeps for a node. reset chooses the part to search and drops the last tag scan. Node ranges
 * start at parserOffset, move to the edge of the markup and are kept inside the part. Attribute
 * ranges go through spanOf, which scans a start tag and reuses the result until another owner is
 * asked for.
 */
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
    // pugixml gives a negative offset when it has none for the node; 0 stands in for it.
    const std::ptrdiff_t offset = node.offset_debug();
    return offset < 0 ? 0 : static_cast<std::size_t>(offset);
}

// The offset of the first `what` in the part from `from`, or its stretch's end.
template <class Text>
std::size_t findIn(const TextPart& part, std::size_t from, Text what) {
    const std::string_view rest = part.from(from);
    const std::size_t at = rest.find(what);
    return from + (at == std::string_view::npos ? rest.size() : at);
}

}  // namespace

void SourceMap::reset(const TextPart& readable) {
    part = readable;
    // hash_value comes from a node's address, so an element of a new document could match the scan
    // of an old one if this were kept.
    cachedOwner = 0;
    spans.clear();
    indexOfAttribute.clear();
}

std::size_t SourceMap::endTagBegin(const pugi::xml_node& element) const {
    const pugi::xml_node next = element.next_sibling();
    const pugi::xml_node parent = element.parent();
    // The unclamped offset is needed here: once moved into the part, it would no longer show that
    // the parent starts outside.
    const bool closedByParent = parent.type() == pugi::node_element && part.holds(unclampedBegin(parent));
    const std::size_t following = next             ? nodeBegin(next)
                                  : closedByParent ? endTagBegin(parent)
                                                   : stretchEnd(nodeBegin(element));
    if (following == 0) return 0;
    const std::string_view before = part.before(following);
    // The last "</" before what follows is this element's own. In `<a><b>x</b> </a>` the end tag
    // of `a` is found at 12 from the text's end, then that of `b` at 7 from there.
    const std::size_t at = before.rfind("</");
    return at == std::string_view::npos ? following : following - before.size() + at;
}

std::size_t SourceMap::unclampedBegin(const pugi::xml_node& node) const {
    std::size_t offset = parserOffset(node);
    const auto back = [&offset](std::size_t by) { offset = offset >= by ? offset - by : 0; };
    // The parser's offset lies past the opening characters, so each kind steps back by their
    // length: one for an element's "<", two for "<?", four for "<!--", nine for "<![CDATA[". Text
    // has none, and moves forward over its leading white space instead.
    switch (node.type()) {
        case pugi::node_element:
        case pugi::node_declaration: back(1); break;
        case pugi::node_pi: back(2); break;
        case pugi::node_cdata: back(9); break;
        case pugi::node_comment: back(4); break;
        case pugi::node_pcdata:
            while (isSpace(part.at(offset))) ++offset;
            break;
        default: break;
    }
    return offset;
}

std::size_t SourceMap::nodeBegin(const pugi::xml_node& node) const { return part.clamped(unclampedBegin(node)); }

std::size_t SourceMap::firstByte(const pugi::xml_node& node) const {
    // Text takes the parser's offset as it is, because nodeBegin would skip its leading white
    // space.
    return node.type() == pugi::node_pcdata ? part.clamped(parserOffset(node)) : nodeBegin(node);
}

TextRange SourceMap::nodeRange(const pugi::xml_node& node) const {
    const std::size_t begin = nodeBegin(node);
    const std::size_t end = stretchEnd(begin);
    switch (node.type()) {
        // An element `item` at 10 gives 10 to 15, cut short where the stretch ends.
        case pugi::node_element: return {begin, std::min(end, begin + 1 + std::strlen(node.name()))};
        case pugi::node_pi: return {begin, std::min(end, begin + 2 + std::strlen(node.name()))};
        case pugi::node_pcdata: {
            // Raw text cannot hold a '<', so the first one ends it; trailing white space is then
            // taken off.
            std::size_t textEnd = findIn(part, begin, '<');
            while (textEnd > begin && isSpace(part.at(textEnd - 1))) --textEnd;
            return {begin, textEnd};
        }
        case pugi::node_cdata: {
            const std::size_t close = findIn(part, begin, std::string_view("]]>"));
            // findIn returns the stretch's end when there is no "]]>", and then no closing
            // characters are added.
            return {begin, close == end ? end : close + 3};
        }
        default: return {begin, std::min(end, begin + 1)};
    }
}

const SourceMap::AttributeSpan* SourceMap::spanOf(const pugi::xml_node& owner, const pugi::xml_attribute& attribute) {
    // Callers may ask for attribute after attribute of one element at the cost of one scan;
    // switching between owners scans again each time.
    if (owner.hash_value() != cachedOwner) {
        cachedOwner = owner.hash_value();
        spans.clear();
        indexOfAttribute.clear();
        // An element's offset is that of its name, so the scan passes the name first and then
        // reads attributes.
        const std::size_t tag = parserOffset(owner);
        const std::string_view text = part.from(tag);
        std::size_t at = 0;
        while (at < text.size() && !endsName(text[at])) ++at;
        while (at < text.size()) {
            while (at < text.size() && isSpace(text[at])) ++at;
            if (at >= text.size() || text[at] == '>' || text[at] == '/' || text[at] == '?') break;
            AttributeSpan span{tag + at, tag + at, tag + at};
            while (at < text.size() && !endsName(text[at])) ++at;
            while (at < text.size() && (isSpace(text[at]) || text[at] == '=')) ++at;
            if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) break;
            // Only the same kind of quote closes the value, as the other kind may stand inside it.
            const std::size_t close = text.find(text[at], at + 1);
            if (close == std::string_view::npos) break;
            span.valueBegin = tag + at + 1;
            span.valueEnd = tag + close;
            spans.push_back(span);
            at = close + 1;
        }
        std::size_t index = 0;
        for (pugi::xml_attribute each = owner.first_attribute(); each; each = each.next_attribute()) {
            // Attributes and spans are matched by order, the third attribute with the third span,
            // so the tree must still have its attributes in the order of the text.
            indexOfAttribute.emplace(each.hash_value(), index++);
        }
    }
    const auto found = indexOfAttribute.find(attribute.hash_value());
    // A scan that broke off early has fewer spans than the element has attributes; callers then
    // fall back to the owner's range.
    if (found == indexOfAttribute.end() || found->second >= spans.size()) return nullptr;
    return &spans[found->second];
}

TextRange SourceMap::attributeRange(const pugi::xml_node& owner, const pugi::xml_attribute& attribute) {
    const AttributeSpan* span = spanOf(owner, attribute);
    if (!span) return nodeRange(owner);
    return {span->name, std::min(stretchEnd(span->name), span->valueEnd + 1)};
}

TextRange SourceMap::attributeValueRange(const pugi::xml_node& owner, const pugi::xml_attribute& attribute) {
    const AttributeSpan* span = spanOf(owner, attribute);
    if (!span) return nodeRange(owner);
    return {span->valueBegin, span->valueEnd};
}

TextRange SourceMap::valueRange(const pugi::xml_node& element) const {
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            // Starts at the parser's offset and ends at the markup, with no white space trimmed,
            // unlike nodeRange: an edit of this range replaces the surrounding blanks too.
            const std::size_t begin = part.clamped(parserOffset(child));
            const std::size_t end = child.type() == pugi::node_pcdata ? findIn(part, begin, '<')
                                                                       : findIn(part, begin, std::string_view("]]>"));
            return {begin, end};
        }
    }
    return nodeRange(element);
}

bool SourceMap::holdsExactly(TextRange range, std::string_view value) const {
    // The order matters: the range is checked to be well formed and inside the part before its
    // bytes are read.
    return range.end >= range.begin && part.holds(range) && part.bytes(range) == value;
}

}  // namespace Varnix::Inspection
