// Lines and columns of byte offsets in a text, through an index built once and
// then edited with the text: a lookup costs a binary search over the line starts
// and at most 63 bytes; an edit costs the lines after it, not the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Varnix::Inspection {

// 1-based. `column` counts bytes, `character` UTF-8 characters (lead bytes).
// A line ends with LF, CR LF, or a CR alone, as XML and editors read line ends.
struct LineColumn {
    std::uint32_t line = 1;
    std::uint32_t column = 1;
    std::uint32_t character = 1;
};

// A stretch of a text replaced, as the line index follows it: `removed` bytes
// at `begin` became `inserted` bytes.
struct LineEdit {
    std::size_t begin = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;
};

// Holds no pointer into the text: every query is given the text it was built from.
class LineIndex {
public:
    LineIndex() = default;
    explicit LineIndex(std::string_view text);

    // The index of `text`, which is this index's text with `edits` made: each
    // edit's `begin` is in the text before them, in the order of the text, none
    // overlapping another. Equal to LineIndex(text); it reads only the bytes the
    // edits wrote and the lines they touch.
    LineIndex edited(std::string_view text, const std::vector<LineEdit>& edits) const;

    LineColumn position(std::string_view text, std::size_t offset) const;
    std::string_view lineText(std::string_view text, std::uint32_t line) const;  // without its line end
    std::uint32_t lineCount() const noexcept { return static_cast<std::uint32_t>(starts.size()); }
    // The line that holds the byte at `offset`; a line end belongs to its line.
    std::uint32_t lineOf(std::size_t offset) const;
    std::size_t lineStart(std::uint32_t line) const { return starts[line - 1]; }
    // One past the line's last byte, its line end not counted.
    std::size_t lineEnd(std::string_view text, std::uint32_t line) const;

    bool operator==(const LineIndex& other) const;
    bool operator!=(const LineIndex& other) const { return !(*this == other); }

private:
    // On a line longer than kBlock, every kBlock bytes from its start: the
    // characters of the line before `offset`.
    struct Mark {
        std::size_t offset = 0;
        std::size_t characters = 0;
        bool operator==(const Mark& other) const { return offset == other.offset && characters == other.characters; }
    };

    // Where the bytes of a line, its line end included, stop (the text's size + 1
    // for the last line, whose end may be a lookup's offset).
    std::size_t regionEnd(std::size_t textSize, std::uint32_t line) const {
        return line < starts.size() ? starts[line] : textSize + 1;
    }
    void markLine(std::string_view text, std::size_t start, std::size_t end);
    void markLines(std::string_view text, std::uint32_t first, std::uint32_t last);
    std::size_t charactersBetween(std::string_view text, std::size_t start, std::size_t offset) const;

    std::vector<std::size_t> starts{0};
    std::vector<Mark> marks;  // by offset
    static constexpr std::size_t kBlock = 64;
};

}  // namespace Varnix::Inspection
