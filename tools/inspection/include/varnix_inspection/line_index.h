// Lines and columns of byte offsets in a text, through an index built once:
// a lookup costs a binary search over the line starts and at most 63 bytes.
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

// Holds no pointer into the text: every query is given the text it was built from.
class LineIndex {
public:
    LineIndex() = default;
    explicit LineIndex(std::string_view text);

    LineColumn position(std::string_view text, std::size_t offset) const;
    std::string_view lineText(std::string_view text, std::uint32_t line) const;  // without its line end
    std::uint32_t lineCount() const noexcept { return static_cast<std::uint32_t>(starts.size()); }
    // The line that holds the byte at `offset`; a line end belongs to its line.
    std::uint32_t lineOf(std::size_t offset) const;
    std::size_t lineStart(std::uint32_t line) const { return starts[line - 1]; }
    // One past the line's last byte, its line end not counted.
    std::size_t lineEnd(std::string_view text, std::uint32_t line) const;

private:
    std::size_t charactersBefore(std::string_view text, std::size_t offset) const;

    std::vector<std::size_t> starts{0};
    std::vector<std::size_t> blockCharacters;  // characters before each block of kBlock bytes
    static constexpr std::size_t kBlock = 64;
};

}  // namespace Varnix::Inspection
