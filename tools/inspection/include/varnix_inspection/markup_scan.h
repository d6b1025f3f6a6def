// The one way the tools read markup from the text where the parsed tree does not
// serve (a text that is not well-formed, the place of an end tag, the cursor of
// an editor): what the markup at a '<' is, and where it ends. Comments, CDATA
// sections, processing instructions and declarations hold no elements; a
// DOCTYPE ends after its internal subset, which may hold '>'.
#pragma once

#include <cstddef>
#include <string_view>

namespace Varnix::Inspection {

enum class MarkupKind { comment, cdata, instruction, declaration, startTag, emptyElementTag, endTag };

struct Markup {
    MarkupKind kind = MarkupKind::startTag;
    std::string_view name;  // of a tag
    std::size_t end = 0;    // the offset after it; the text's size when it is not closed
    bool closed = false;
};

// The markup that opens at `at` (text[at] == '<').
Markup markupAt(std::string_view text, std::size_t at);

// A comment, CDATA section, processing instruction or declaration.
inline bool holdsNoElements(MarkupKind kind) {
    return kind != MarkupKind::startTag && kind != MarkupKind::emptyElementTag && kind != MarkupKind::endTag;
}

}  // namespace Varnix::Inspection
