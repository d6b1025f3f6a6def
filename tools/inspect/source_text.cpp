/*
 * Records where each line starts once, so that a byte offset becomes a line and column by binary
 * search.
 */
#include "source_text.h"

#include <algorithm>

namespace Inspect {

SourceText::SourceText(std::string bytes) : text(std::move(bytes)) {
    lineStarts.push_back(0);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n') lineStarts.push_back(at + 1);
    }
}

SourcePosition SourceText::positionOf(std::size_t offset) const {
    offset = std::min(offset, text.size());
    // Finds the first line start past the offset. With starts 0, 4 and 9, offset 4 gives index 2,
    // which is also the 1-based line number.
    const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
    const std::size_t start = *(after - 1);
    int column = 1;
    for (std::size_t at = start; at < offset; ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) ++column;
    }
    return {static_cast<int>(after - lineStarts.begin()), column};
}

std::string_view SourceText::lineText(int line) const {
    if (line < 1 || static_cast<std::size_t>(line) > lineStarts.size()) return {};
    const auto index = static_cast<std::size_t>(line);
    const std::size_t start = lineStarts[index - 1];
    std::size_t end = index < lineStarts.size() ? lineStarts[index] - 1 : text.size();
    // Drops the carriage return of a CRLF line end.
    if (end > start && text[end - 1] == '\r') --end;
    return std::string_view(text).substr(start, end - start);
}

std::size_t SourceText::skipWhiteSpace(std::size_t offset) const {
    while (offset < text.size() && (text[offset] == ' ' || text[offset] == '\t' || text[offset] == '\r' ||
                                    text[offset] == '\n')) {
        ++offset;
    }
    return offset;
}

}  // namespace Inspect
