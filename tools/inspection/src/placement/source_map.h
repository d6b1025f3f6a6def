// Where nodes, attributes and texts of a parsed document stand in the text the
// parser read, found in one part of it (text_part.h) and placed at the offsets
// of the whole text. The parser keeps an offset per node only, so start tags
// are scanned for their attributes, each tag once. A map of a part never scans
// past it: an element whose parent stands outside the part is closed at the
// part's end, and a place outside it is moved to the part's nearest end.
#pragma once

#include <cstddef>
#include <pugixml.hpp>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "placement/text_part.h"
#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

class SourceMap {
public:
    SourceMap() = default;
    // Places in `readable` from now on, keeping the storage of its scans.
    void reset(const TextPart& readable);

    // The '<' of a tag, instruction, comment or CDATA section; a text's first
    // byte that is not white space.
    std::size_t nodeBegin(const pugi::xml_node& node) const;
    // Where the node's bytes begin: its '<', or a text's first byte, white space
    // included.
    std::size_t firstByte(const pugi::xml_node& node) const;
    // The '<' of the end tag of an element that has children: only white space
    // stands between it and the node after the element (or its parent's end tag,
    // or the end of the text), so it is found from there, whatever comments or
    // instructions after the element hold.
    std::size_t endTagBegin(const pugi::xml_node& element) const;
    // A tag or instruction: '<' and its name; a text: the text itself.
    TextRange nodeRange(const pugi::xml_node& node) const;
    // From the attribute's name to its closing quote.
    TextRange attributeRange(const pugi::xml_node& owner, const pugi::xml_attribute& attribute);
    // Between the quotes.
    TextRange attributeValueRange(const pugi::xml_node& owner, const pugi::xml_attribute& attribute);
    // The text an element's child_value() reads: its first text or CDATA child;
    // an empty range at the element when it has none.
    TextRange valueRange(const pugi::xml_node& element) const;
    // Whether the range holds `value` byte for byte (no entity, no line-end change).
    bool holdsExactly(TextRange range, std::string_view value) const;

private:
    struct AttributeSpan {
        std::size_t name, valueBegin, valueEnd;
    };
    const AttributeSpan* spanOf(const pugi::xml_node& owner, const pugi::xml_attribute& attribute);
    // Where the node begins, before it is kept inside the part.
    std::size_t unclampedBegin(const pugi::xml_node& node) const;
    // From `at` to the end of the stretch of the part it is in.
    std::size_t stretchEnd(std::size_t at) const { return at + part.from(at).size(); }

    TextPart part;
    std::size_t cachedOwner = 0;  // hash_value of the element whose tag was scanned last
    std::vector<AttributeSpan> spans;
    std::unordered_map<std::size_t, std::size_t> indexOfAttribute;
};

}  // namespace Varnix::Inspection
