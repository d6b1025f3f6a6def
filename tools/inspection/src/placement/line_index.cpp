#include "varnix_inspection/line_index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Varnix::Inspection {
namespace {

// The bytes 10xxxxxx among `size` bytes, eight at a time: in each byte of a
// word, bit 7 set and bit 6 clear.
std::size_t continuationBytes(const char* bytes, std::size_t size) noexcept {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    std::size_t count = 0, at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, sizeof word);
        // One bit at most in each byte: their sum, by a multiplication, in the top byte.
        count += static_cast<std::size_t>((((word & ~(word << 1) & kHighBits) >> 7) * 0x0101010101010101ull) >> 56);
    }
    for (; at < size; ++at) count += (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80 ? 1u : 0u;
    return count;
}

// Whether a line starts at `at` (1 to the text's size): after an LF, or after a
// CR that no LF follows.
bool startsLine(std::string_view text, std::size_t at) noexcept {
    const char before = text[at - 1];
    return before == '\n' || (before == '\r' && (at == text.size() || text[at] != '\n'));
}

// An offset of the text before some edits where it is after them, `grown` the
// bytes those edits added (less what they removed): the unsigned sum wraps.
std::size_t moved(std::size_t offset, std::ptrdiff_t grown) noexcept { return offset + static_cast<std::size_t>(grown); }

std::ptrdiff_t growth(const LineEdit& edit) noexcept {
    return static_cast<std::ptrdiff_t>(edit.inserted) - static_cast<std::ptrdiff_t>(edit.removed);
}

}  // namespace

LineIndex::LineIndex(std::string_view text) {
    // A line ends with LF, CR LF, or a CR alone, as XML reads line ends.
    if (text.find('\r') == std::string_view::npos) {
        for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
            starts.push_back(at + 1);
        }
    } else {
        for (std::size_t at = text.find_first_of("\r\n"); at != std::string_view::npos;
             at = text.find_first_of("\r\n", at + 1)) {
            if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') continue;  // its LF ends the line
            starts.push_back(at + 1);
        }
    }
    markLines(text, 1, lineCount());
}

// Two passes over the lines: their starts, then the marks of long lines. A start
// depends on the two bytes around it, so only those from an edit's begin to the
// end of what it wrote are read; the marks of the lines an edit touched are made
// again, the others moved.
LineIndex LineIndex::edited(std::string_view text, const std::vector<LineEdit>& edits) const {
    LineIndex out;
    out.starts.reserve(starts.size() + 16);
    std::size_t next = 1;      // the first of these starts neither kept nor dropped yet (the first, 0, stays)
    std::size_t decided = 0;   // every start in `text` up to here is in out.starts
    std::ptrdiff_t grown = 0;  // what the edits so far added
    for (const LineEdit& edit : edits) {
        for (; next < starts.size() && starts[next] < edit.begin; ++next) out.starts.push_back(moved(starts[next], grown));
        while (next < starts.size() && starts[next] <= edit.begin + edit.removed) ++next;
        const std::size_t begin = moved(edit.begin, grown);
        const std::size_t end = std::min(begin + edit.inserted, text.size());
        for (std::size_t at = std::max(begin, decided + 1); at <= end; ++at) {
            if (startsLine(text, at)) out.starts.push_back(at);
        }
        decided = std::max(decided, end);
        grown += growth(edit);
    }
    for (; next < starts.size(); ++next) out.starts.push_back(moved(starts[next], grown));

    out.marks.reserve(marks.size() + 16);
    std::size_t mark = 0;  // the first of these marks neither kept nor dropped yet
    grown = 0;
    for (std::size_t each = 0; each < edits.size();) {
        // The lines the edit touches, from the one before its begin, with every
        // later edit that touches the last of them.
        const std::ptrdiff_t grownBefore = grown;
        const std::size_t begin = moved(edits[each].begin, grown);
        const std::uint32_t first = out.lineOf(begin > 0 ? begin - 1 : 0);
        std::uint32_t last = first;
        std::size_t spanEnd = 0;
        do {
            const std::size_t end = moved(edits[each].begin, grown) + edits[each].inserted;
            grown += growth(edits[each]);
            ++each;
            last = out.lineOf(end);
            spanEnd = out.regionEnd(text.size(), last);
        } while (each < edits.size() && moved(edits[each].begin, grown) <= spanEnd);
        const std::size_t keptBefore = moved(out.lineStart(first), -grownBefore), keptAfter = moved(spanEnd, -grown);
        for (; mark < marks.size() && marks[mark].offset < keptBefore; ++mark) {
            out.marks.push_back({moved(marks[mark].offset, grownBefore), marks[mark].characters});
        }
        while (mark < marks.size() && marks[mark].offset < keptAfter) ++mark;
        out.markLines(text, first, last);
    }
    for (; mark < marks.size(); ++mark) out.marks.push_back({moved(marks[mark].offset, grown), marks[mark].characters});
    return out;
}

void LineIndex::markLine(std::string_view text, std::size_t start, std::size_t end) {
    std::size_t characters = 0;
    for (std::size_t at = start; at + kBlock < end; at += kBlock) {
        characters += kBlock - continuationBytes(text.data() + at, kBlock);
        marks.push_back({at + kBlock, characters});
    }
}

void LineIndex::markLines(std::string_view text, std::uint32_t first, std::uint32_t last) {
    for (std::uint32_t line = first; line <= last; ++line) {
        const std::size_t start = lineStart(line), end = regionEnd(text.size(), line);
        if (end - start > kBlock) markLine(text, start, end);
    }
}

std::size_t LineIndex::charactersBetween(std::string_view text, std::size_t start, std::size_t offset) const {
    std::size_t from = start, characters = 0;
    if (offset - start >= kBlock) {
        const auto after = std::upper_bound(marks.begin(), marks.end(), offset,
                                            [](std::size_t at, const Mark& mark) { return at < mark.offset; });
        if (after != marks.begin() && (after - 1)->offset > start) {
            from = (after - 1)->offset;
            characters = (after - 1)->characters;
        }
    }
    return characters + (offset - from) - continuationBytes(text.data() + from, offset - from);
}

std::uint32_t LineIndex::lineOf(std::size_t offset) const {
    return static_cast<std::uint32_t>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin());
}

LineColumn LineIndex::position(std::string_view text, std::size_t offset) const {
    offset = std::min(offset, text.size());
    LineColumn at;
    at.line = lineOf(offset);
    const std::size_t start = lineStart(at.line);
    at.column = static_cast<std::uint32_t>(offset - start + 1);
    at.character = static_cast<std::uint32_t>(charactersBetween(text, start, offset) + 1);
    return at;
}

std::size_t LineIndex::lineEnd(std::string_view text, std::uint32_t line) const {
    const std::size_t start = starts[line - 1];
    std::size_t end = line < starts.size() ? starts[line] - 1 : text.size();
    if (end > start && text[end - 1] == '\r' && line < starts.size() && text[end] == '\n') --end;
    return end;
}

std::string_view LineIndex::lineText(std::string_view text, std::uint32_t line) const {
    if (line < 1 || line > starts.size()) return {};
    const std::size_t start = starts[line - 1];
    return text.substr(start, lineEnd(text, line) - start);
}

bool LineIndex::operator==(const LineIndex& other) const { return starts == other.starts && marks == other.marks; }

}  // namespace Varnix::Inspection
