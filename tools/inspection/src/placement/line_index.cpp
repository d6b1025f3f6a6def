#include "varnix_inspection/line_index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Varnix::Inspection {
namespace {

bool startsCharacter(char c) noexcept {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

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
    for (; at < size; ++at) count += startsCharacter(bytes[at]) ? 0u : 1u;
    return count;
}

}  // namespace

LineIndex::LineIndex(std::string_view text) {
    blockCharacters.reserve(text.size() / kBlock + 2);
    std::size_t characters = 0;
    for (std::size_t block = 0; block < text.size(); block += kBlock) {
        blockCharacters.push_back(characters);
        const std::size_t end = std::min(text.size(), block + kBlock);
        characters += end - block - continuationBytes(text.data() + block, end - block);
    }
    blockCharacters.push_back(characters);
    // A line ends with LF, CR LF, or a CR alone, as XML reads line ends.
    if (text.find('\r') == std::string_view::npos) {
        for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
            starts.push_back(at + 1);
        }
        return;
    }
    for (std::size_t at = text.find_first_of("\r\n"); at != std::string_view::npos;
         at = text.find_first_of("\r\n", at + 1)) {
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') continue;  // its LF ends the line
        starts.push_back(at + 1);
    }
}

std::size_t LineIndex::charactersBefore(std::string_view text, std::size_t offset) const {
    const std::size_t block = offset / kBlock;
    if (block >= blockCharacters.size()) return blockCharacters.empty() ? 0 : blockCharacters.back();
    std::size_t characters = blockCharacters[block];
    for (std::size_t at = block * kBlock; at < offset; ++at) characters += startsCharacter(text[at]) ? 1u : 0u;
    return characters;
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
    at.character = static_cast<std::uint32_t>(charactersBefore(text, offset) - charactersBefore(text, start) + 1);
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

}  // namespace Varnix::Inspection
