// Positions as the client sees them (0-based line, column in the negotiated
// encoding) and byte offsets into a text, converted both ways.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "position_encoding.h"
#include "varnix_inspection/line_index.h"

namespace Varnix::LanguageServer {

struct Position {
    std::uint32_t line = 0;
    std::uint32_t character = 0;
};

class TextPositions {
public:
    TextPositions(std::string_view source, const Inspection::LineIndex& sourceLines, PositionEncoding clientEncoding)
        : text(source), lines(sourceLines), encoding(clientEncoding) {}

    // A line past the end gives the end of the text; a column past the end of its
    // line gives the end of the line.
    std::size_t offsetOf(Position position) const;
    Position positionOf(std::size_t offset) const;
    // Many offsets at once, in any order, in time linear in the text they cover:
    // each line is counted once however many offsets fall on it.
    std::vector<Position> positionsOf(const std::vector<std::size_t>& offsets) const;

private:
    std::string_view text;
    const Inspection::LineIndex& lines;  // 1-based, where positions are 0-based
    PositionEncoding encoding;
};

}  // namespace Varnix::LanguageServer
