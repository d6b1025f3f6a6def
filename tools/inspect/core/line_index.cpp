/*
 * Turns byte offsets into lines and columns without rescanning the whole text. The constructor
 * makes one pass, storing where lines start and how many characters come before each block of
 * kBlock bytes; the other methods look these up. The text is not kept, so callers must pass the
 * same one again.
 */
#include "line_index.h"

#include <algorithm>

namespace Varnix::Inspect {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; other bytes start a character, so C3 A9 counts
// as one.
bool startsCharacter(char c) noexcept {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

}  // namespace

LineIndex::LineIndex(std::string_view text) {
    blockCharacters.reserve(text.size() / kBlock + 1);
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (at % kBlock == 0) blockCharacters.push_back(characters);
        if (startsCharacter(text[at])) ++characters;
        if (text[at] == '\n') starts.push_back(at + 1);
    }
    // The closing total serves an offset at the very end when the size is a multiple of kBlock.
    blockCharacters.push_back(characters);
}

std::size_t LineIndex::charactersBefore(std::string_view text, std::size_t offset) const {
    const std::size_t block = offset / kBlock;
    if (block >= blockCharacters.size()) return blockCharacters.empty() ? 0 : blockCharacters.back();
    std::size_t characters = blockCharacters[block];
    for (std::size_t at = block * kBlock; at < offset; ++at) characters += startsCharacter(text[at]) ? 1u : 0u;
    return characters;
}

LineColumn LineIndex::position(std::string_view text, std::size_t offset) const {
    offset = std::min(offset, text.size());
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    const std::size_t start = *(after - 1);
    LineColumn at;
    at.line = static_cast<std::uint32_t>(after - starts.begin());
    at.column = static_cast<std::uint32_t>(offset - start + 1);
    at.character = static_cast<std::uint32_t>(charactersBefore(text, offset) - charactersBefore(text, start) + 1);
    return at;
}

std::string_view LineIndex::lineText(std::string_view text, std::uint32_t line) const {
    if (line < 1 || line > starts.size()) return {};
    const std::size_t start = starts[line - 1];
    std::size_t end = line < starts.size() ? starts[line] - 1 : text.size();
    if (end > start && text[end - 1] == '\r') --end;
    return text.substr(start, end - start);
}

}  // namespace Varnix::Inspect
