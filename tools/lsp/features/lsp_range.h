// Byte ranges as the protocol's Range objects.
#pragma once

#include <nlohmann/json.hpp>

#include "varnix_inspection/inspection.h"
#include "../documents/text_position.h"

namespace Varnix::LanguageServer {

inline nlohmann::json positionJson(Position position) {
    return nlohmann::json{{"line", position.line}, {"character", position.character}};
}

inline nlohmann::json rangeJson(Position start, Position end) {
    return nlohmann::json{{"start", positionJson(start)}, {"end", positionJson(end)}};
}

inline nlohmann::json rangeJson(const TextPositions& positions, Inspection::TextRange range) {
    const std::vector<Position> ends = positions.positionsOf({range.begin, range.end});
    return rangeJson(ends[0], ends[1]);
}

// The same as JSON text, its keys in the order a JSON object writes them.
inline void appendRangeText(std::string& out, Position start, Position end) {
    const auto position = [&out](Position at) {
        out += "{\"character\":" + std::to_string(at.character) + ",\"line\":" + std::to_string(at.line) + "}";
    };
    out += "{\"end\":";
    position(end);
    out += ",\"start\":";
    position(start);
    out += '}';
}

inline bool touches(Inspection::TextRange range, std::size_t begin, std::size_t end) {
    return range.begin <= end && begin <= range.end;
}

}  // namespace Varnix::LanguageServer
