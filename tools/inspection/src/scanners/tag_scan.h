// Tags found by scanning the text, for what the parsed tree does not keep: where
// an element's end tag stands, and which start tag an end tag fails to match.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Varnix::Inspection {

// The '<' of the end tag that closes the element whose start tag's '<' is at
// `startTag`; none for an empty-element tag (<a/>) or when no end tag is found.
std::optional<std::size_t> endTagOf(std::string_view text, std::size_t startTag, std::string_view name);

struct TagMismatch {
    std::string startName, endName;  // startName empty: the end tag closes no element
    std::size_t startOffset = 0, endOffset = 0;  // their '<'
};

// The first end tag of `text` that does not close the element open before it.
std::optional<TagMismatch> firstTagMismatch(std::string_view text);

struct OpenTag {
    std::string name;
    std::size_t offset = 0;  // its '<'
};

// The innermost element still open where `text` ends; none when every one is closed.
std::optional<OpenTag> openAtEnd(std::string_view text);

// The offset after the '>' of the start tag whose '<' is at `at`.
std::size_t afterStartTag(std::string_view text, std::size_t at);

}  // namespace Varnix::Inspection
