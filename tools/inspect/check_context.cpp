/*
 * Nodes and attributes of a pugixml tree are given line and column positions, and findings about
 * them are appended to one list. The two checks walk an element's attributes or its direct
 * children, word their messages with the describe functions and pass them to report. Positions
 * rest on pugixml's offsets into the parsed text, so source must hold that same text.
 */
#include "check_context.h"

#include "quoted_text.h"
#include "start_tag.h"
#include "suggestion.h"

namespace Inspect {

std::string describeNode(const pugi::xml_node& node) {
    switch (node.type()) {
        case pugi::node_element: return std::string("<") + node.name() + ">";
        case pugi::node_pcdata: return "text " + quotedExcerpt(node.value());
        case pugi::node_cdata: return "CDATA section " + quotedExcerpt(node.value());
        case pugi::node_pi: return std::string("processing instruction <?") + node.name() + "?>";
        case pugi::node_comment: return "comment";
        default: return "node";
    }
}

std::string describePosition(SourcePosition at) {
    return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column);
}

// offset_debug points at a node's name or value, not at its opening markup, so the length of that
// markup is taken off: 1 for <, 2 for <?, 4 for <!-- and 9 for <![CDATA[. An element whose name is
// at offset 21 is thus placed at 20. A negative offset means none is known and gives a default
// position.
SourcePosition CheckContext::positionOf(const pugi::xml_node& node) const {
    std::ptrdiff_t offset = node.offset_debug();
    if (offset < 0) return {};
    switch (node.type()) {
        case pugi::node_element:
        case pugi::node_declaration: offset -= 1; break;
        case pugi::node_pi: offset -= 2; break;
        case pugi::node_cdata: offset -= 9; break;
        case pugi::node_comment: offset -= 4; break;
        case pugi::node_pcdata:
            // Text is placed at its first character that is not white space, rather than at the
            // line break or indentation before it.
            offset = static_cast<std::ptrdiff_t>(source.skipWhiteSpace(static_cast<std::size_t>(offset)));
            break;
        default: break;
    }
    return source.positionOf(static_cast<std::size_t>(offset < 0 ? 0 : offset));
}

// pugixml keeps no offset for an attribute, so the start tag is scanned again in the source and
// the attribute is matched by its index. Repeated attributes must be counted on both sides for the
// indexes to agree. If no offset belongs to the index, the element's position is used.
SourcePosition CheckContext::positionOf(const pugi::xml_node& element, const pugi::xml_attribute& attribute) const {
    const std::ptrdiff_t nameOffset = element.offset_debug();
    if (nameOffset < 0) return positionOf(element);
    const std::vector<std::size_t> offsets = attributeOffsets(source.bytes(), static_cast<std::size_t>(nameOffset));
    std::size_t index = 0;
    for (pugi::xml_attribute each = element.first_attribute(); each && each != attribute; each = each.next_attribute()) {
        ++index;
    }
    return index < offsets.size() ? source.positionOf(offsets[index]) : positionOf(element);
}

void CheckContext::report(SourcePosition at, std::string check, std::string message) {
    findings.push_back({std::move(check), at, std::move(message)});
}

void CheckContext::report(SourcePosition at, const Notes& notes) {
    for (const Note& note : notes) report(at, note.check, note.message);
}

void CheckContext::checkAttributes(const pugi::xml_node& element, const std::vector<std::string>& known) {
    const std::string tag = describeNode(element);
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        const SourcePosition at = positionOf(element, attribute);
        const pugi::xml_attribute first = element.attribute(attribute.name());
        // Looking up by name finds the first attribute so called, so a different handle means a
        // repeat. With type="audio" type="video" the second is reported, and continue keeps it
        // from being reported as unread too.
        if (first != attribute) {
            const SourcePosition firstAt = positionOf(element, first);
            report(at, "repeated-parameter",
                   std::string("attribute ") + attribute.name() + " of " + tag + " is repeated: only the first, at " +
                       describePosition(firstAt) + ", counts");
            continue;
        }
        bool isKnown = false;
        for (const std::string& name : known) isKnown = isKnown || name == attribute.name();
        if (!isKnown) {
            report(at, "ignored-attribute",
                   std::string("attribute ") + attribute.name() + " of " + tag + " is not read" +
                       suggestion(attribute.name(), known));
        }
    }
}

void CheckContext::checkStrayNodes(const pugi::xml_node& element) {
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        const pugi::xml_node_type type = child.type();
        // Child elements and comments are passed over here, and nothing below the direct children
        // is visited.
        if (type == pugi::node_pcdata || type == pugi::node_cdata || type == pugi::node_pi) {
            report(positionOf(child), "ignored-element",
                   describeNode(child) + " inside " + describeNode(element) + " is not read");
        }
    }
}

}  // namespace Inspect
