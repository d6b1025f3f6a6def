// The bytes a check may read: the part of the text its unit stands in (a
// preset's, the header's, the whole document), at the offsets they have in the
// whole text, so that what it finds is placed there as it is. A part is one
// stretch of the text, or the text around a hole (the header's: the text
// around the presets). Every reading stays in the stretch its offset is in,
// so the bytes outside the part cannot be reached through it.
#pragma once

#include <cstddef>
#include <string_view>

#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

class TextPart {
public:
    TextPart() = default;
    // The whole of `text`.
    explicit TextPart(std::string_view text) : TextPart(text, {0, text.size()}) {}
    // `range` of `text`.
    TextPart(std::string_view text, TextRange range);
    // `text` without `hole`.
    static TextPart around(std::string_view text, TextRange hole);

    std::size_t begin() const noexcept { return stretches[0].begin; }
    std::size_t end() const noexcept { return stretches[count - 1].end(); }
    // Whether `offset` is in a stretch or at its end.
    bool holds(std::size_t offset) const noexcept { return stretchAt(offset) != nullptr; }
    // Whether `range` lies in one stretch.
    bool holds(TextRange range) const noexcept {
        const Stretch* stretch = stretchAt(range.begin);
        return stretch && range.end >= range.begin && range.end <= stretch->end();
    }
    // The byte at `offset`; '\0' when it is not in the part.
    char at(std::size_t offset) const noexcept {
        const Stretch* stretch = stretchAt(offset);
        return stretch && offset < stretch->end() ? stretch->bytes[offset - stretch->begin] : '\0';
    }
    // From `offset` to the end of its stretch; empty when it is not in the part.
    std::string_view from(std::size_t offset) const noexcept {
        const Stretch* stretch = stretchAt(offset);
        return stretch ? stretch->bytes.substr(offset - stretch->begin) : std::string_view();
    }
    // From the start of the stretch `offset` is in to `offset`.
    std::string_view before(std::size_t offset) const noexcept {
        const Stretch* stretch = stretchAt(offset);
        return stretch ? stretch->bytes.substr(0, offset - stretch->begin) : std::string_view();
    }
    // The bytes of `range` up to the end of the stretch its start is in.
    std::string_view bytes(TextRange range) const noexcept {
        return from(range.begin).substr(0, range.end > range.begin ? range.end - range.begin : 0);
    }
    // Whether one of its stretches holds `what`.
    bool contains(std::string_view what) const noexcept;
    // `offset` when the part holds it, else the nearest end of a stretch before
    // it (the part's start for an offset before the part).
    std::size_t clamped(std::size_t offset) const noexcept;

private:
    struct Stretch {
        std::string_view bytes;
        std::size_t begin = 0;
        std::size_t end() const noexcept { return begin + bytes.size(); }
    };
    const Stretch* stretchAt(std::size_t offset) const noexcept {
        for (std::size_t index = 0; index < count; ++index) {
            if (offset >= stretches[index].begin && offset <= stretches[index].end()) return &stretches[index];
        }
        return nullptr;
    }

    Stretch stretches[2];
    std::size_t count = 1;
};

}  // namespace Varnix::Inspection
