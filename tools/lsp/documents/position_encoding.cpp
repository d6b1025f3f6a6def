/*
 * Picks the unit in which columns are counted and converts between columns and UTF-8 bytes.
 * Negotiation yields the encoding that the two conversions then take. For UTF-16 and UTF-32 both
 * charge a character to its first byte, so they agree on where a column lies; for UTF-8 a column
 * is simply a byte.
 */
#include "position_encoding.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Varnix::LanguageServer {
namespace {

// UTF-8 marks the bytes after a character's first with the top bits 10, so masking with 0xC0
// leaves 0x80.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Units of the character whose first byte is `lead`. A stray continuation byte
// counts as nothing, so text that is not valid UTF-8 still gives a position.
std::uint32_t unitsOf(unsigned char lead, PositionEncoding encoding) {
    if (encoding == PositionEncoding::utf8) return 1;
    if (isContinuation(lead)) return 0;
    // A first byte from 0xF0 up begins a four-byte character, which UTF-16 writes as a surrogate
    // pair.
    if (encoding == PositionEncoding::utf16 && lead >= 0xF0) return 2;
    return 1;
}

}  // namespace

std::string_view encodingName(PositionEncoding encoding) {
    switch (encoding) {
    case PositionEncoding::utf8: return "utf-8";
    case PositionEncoding::utf16: return "utf-16";
    case PositionEncoding::utf32: return "utf-32";
    }
    return "utf-16";
}

PositionEncoding negotiatePositionEncoding(const nlohmann::json& clientCapabilities) {
    // A missing or malformed level ends in UTF-16, and so does an offer without "utf-8", even one
    // that lists "utf-32".
    if (!clientCapabilities.is_object()) return PositionEncoding::utf16;
    const auto general = clientCapabilities.find("general");
    if (general == clientCapabilities.end() || !general->is_object()) return PositionEncoding::utf16;
    const auto offered = general->find("positionEncodings");
    if (offered == general->end() || !offered->is_array()) return PositionEncoding::utf16;
    for (const nlohmann::json& name : *offered) {
        if (name == "utf-8") return PositionEncoding::utf8;
    }
    return PositionEncoding::utf16;
}

std::uint32_t columnsIn(std::string_view bytes, PositionEncoding encoding) {
    if (encoding == PositionEncoding::utf8) return static_cast<std::uint32_t>(bytes.size());
    std::uint32_t columns = 0;
    for (char byte : bytes) columns += unitsOf(static_cast<unsigned char>(byte), encoding);
    return columns;
}

std::size_t bytesForColumns(std::string_view line, std::uint32_t columns, PositionEncoding encoding) {
    if (encoding == PositionEncoding::utf8) {
        std::size_t at = std::min<std::size_t>(columns, line.size());
        while (at > 0 && at < line.size() && isContinuation(static_cast<unsigned char>(line[at]))) --at;
        return at;
    }
    std::size_t at = 0;
    std::uint32_t counted = 0;
    while (at < line.size()) {
        const std::uint32_t units = unitsOf(static_cast<unsigned char>(line[at]), encoding);
        // Units are tested before the character is taken: column 1 of a four-byte character in
        // UTF-16 gives 0 + 2 > 1 and stays at its start.
        if (counted + units > columns) break;
        counted += units;
        ++at;
        while (at < line.size() && isContinuation(static_cast<unsigned char>(line[at]))) ++at;
    }
    return at;
}

}  // namespace Varnix::LanguageServer
