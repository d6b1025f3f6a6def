/*
 * Cuts one or two readable stretches out of a text, then searches them and pulls stray offsets
 * back into them.
 */
#include "placement/text_part.h"

#include <algorithm>

namespace Varnix::Inspection {

TextPart::TextPart(std::string_view text, TextRange range) {
    // Bounded first, so that the clamp below gets a low bound no greater than its high one; a
    // reversed range becomes empty.
    const std::size_t begin = std::min(range.begin, text.size());
    const std::size_t end = std::clamp(range.end, begin, text.size());
    stretches[0] = {text.substr(begin, end - begin), begin};
}

TextPart TextPart::around(std::string_view text, TextRange hole) {
    const std::size_t begin = std::min(hole.begin, text.size());
    const std::size_t end = std::clamp(hole.end, begin, text.size());
    if (begin == end) return TextPart(text);
    TextPart part(text, {0, begin});
    part.stretches[1] = {text.substr(end), end};
    part.count = 2;
    return part;
}

bool TextPart::contains(std::string_view what) const noexcept {
    // Each stretch is searched alone, so a match that would span the hole is not found.
    for (std::size_t index = 0; index < count; ++index) {
        if (stretches[index].bytes.find(what) != std::string_view::npos) return true;
    }
    return false;
}

std::size_t TextPart::clamped(std::size_t offset) const noexcept {
    if (holds(offset)) return offset;
    std::size_t nearest = begin();
    for (std::size_t index = 0; index < count; ++index) {
        // With 100 bytes and a hole from 40 to 60, offset 50 gives 40 and offset 120 gives 100.
        if (stretches[index].end() < offset) nearest = stretches[index].end();
    }
    return nearest;
}

}  // namespace Varnix::Inspection
