// Where the cursor stands in a document that is being typed: inside which
// elements, in a tag's name, an attribute's name or value, or an element's text.
// The parser cannot tell this for a half-typed document (an unclosed tag, a
// missing end tag), so a small tolerant scan of the text reads it instead.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace Varnix::LanguageServer {

// Names and values are views into the scanned text, which must outlive them.
struct ScannedElement {
    std::string_view name;
    std::vector<std::pair<std::string_view, std::string_view>> attributes;  // as written, first to last
    std::vector<std::string_view> children;  // the names of its child elements, before and after the cursor

    const std::string_view* attribute(std::string_view attributeName) const;
    bool hasChild(std::string_view childName) const;
};

enum class CursorPlace {
    none,            // in a comment, an instruction, CDATA, or nowhere a name or value is written
    elementName,     // after '<': a start tag's name
    closingTag,      // after "</"
    attributeName,   // in a start tag, where an attribute's name goes
    attributeValue,  // between an attribute's quotes
    elementText,     // in the text of the innermost open element
};

struct CompletionContext {
    CursorPlace place = CursorPlace::none;
    // The elements open at the cursor, the document's element first. A start tag
    // being written is not among them: it is `tag`.
    std::vector<ScannedElement> open;
    ScannedElement tag;     // attributeName, attributeValue: the start tag the cursor is in
    std::string_view attribute;  // attributeValue: the attribute's name
    std::size_t wordBegin = 0;  // where the name or value being typed starts
};

// Any text is accepted; `offset` past the end stands for the end.
CompletionContext completionContextAt(std::string_view text, std::size_t offset);

// The name of the document's first element, found by the same scan past the XML
// declaration, comments, instructions and the document type; empty when the
// text has no element (yet).
std::string_view documentElementName(std::string_view text);

}  // namespace Varnix::LanguageServer
