/*
 * Converts between client positions and byte offsets by finding the line in the index and
 * measuring only inside it. The index numbers lines from 1, so one is added on the way in and
 * taken off on the way out.
 */
#include "text_position.h"

#include <algorithm>
#include <numeric>

namespace Varnix::LanguageServer {

std::size_t TextPositions::offsetOf(Position position) const {
    if (position.line >= lines.lineCount()) return text.size();
    const std::uint32_t number = position.line + 1;
    const std::size_t start = lines.lineStart(number);
    const std::string_view line = text.substr(start, lines.lineEnd(text, number) - start);
    return start + bytesForColumns(line, position.character, encoding);
}

Position TextPositions::positionOf(std::size_t offset) const { return positionsOf({offset}).front(); }

std::vector<Position> TextPositions::positionsOf(const std::vector<std::size_t>& offsets) const {
    std::vector<std::size_t> order(offsets.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Indices are sorted rather than offsets, so results can go back in the caller's order while
    // the walk below moves forward.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return offsets[a] < offsets[b]; });

    std::vector<Position> positions(offsets.size());
    std::uint32_t line = 1;
    std::size_t countedTo = 0;  // the columns of `line` are counted up to this offset
    std::uint32_t column = 0;
    for (const std::size_t index : order) {
        const std::size_t offset = std::min(offsets[index], text.size());
        const std::uint32_t lineOfOffset = lines.lineOf(offset);
        if (lineOfOffset != line || offset < countedTo) {
            line = lineOfOffset;
            countedTo = lines.lineStart(line);
            column = 0;
        }
        // An offset inside a line break stands for the end of its line.
        const std::size_t stop = std::min(offset, lines.lineEnd(text, line));
        // Only the stretch since the last offset is measured: 9 and 5 on a first line of ASCII
        // give column 5, then 4 more. A repeated offset adds nothing.
        if (stop > countedTo) {
            column += columnsIn(text.substr(countedTo, stop - countedTo), encoding);
            countedTo = stop;
        }
        positions[index] = Position{line - 1, column};
    }
    return positions;
}

}  // namespace Varnix::LanguageServer
