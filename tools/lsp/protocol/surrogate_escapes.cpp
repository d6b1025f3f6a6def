#include "surrogate_escapes.h"

#include <optional>
#include <vector>

namespace Varnix::LanguageServer {
namespace {

constexpr std::size_t kEscapeLength = 6;  // \uXXXX

std::optional<unsigned> escapedUnit(std::string_view text, std::size_t at) {
    if (at + kEscapeLength > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
    unsigned unit = 0;
    for (std::size_t i = at + 2; i < at + kEscapeLength; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        unit = unit * 16 + static_cast<unsigned>(digit);
    }
    return unit;
}

bool isHigh(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Backslashes only stand in strings in valid JSON, and each starts an escape, so
// one pass from the start sees every escape as the parser does.
std::vector<std::size_t> loneSurrogateEscapes(std::string_view text) {
    std::vector<std::size_t> lone;
    for (std::size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at)) {
        const std::optional<unsigned> unit = escapedUnit(text, at);
        if (!unit) {
            at += 2;
            continue;
        }
        if (isHigh(*unit)) {
            const std::optional<unsigned> next = escapedUnit(text, at + kEscapeLength);
            if (next && isLow(*next)) {
                at += 2 * kEscapeLength;
                continue;
            }
            // Only the high half is marked; the scan goes on right behind it, so a following
            // escape is judged by itself.
            lone.push_back(at);
        } else if (isLow(*unit)) {
            lone.push_back(at);
        }
        at += kEscapeLength;
    }
    return lone;
}

}  // namespace

bool replaceLoneSurrogateEscapes(std::string_view body, std::string& repaired) {
    const std::vector<std::size_t> lone = loneSurrogateEscapes(body);
    if (lone.empty()) return false;
    repaired.assign(body);
    // The replacement is six characters too, so the offsets still to come stay right.
    for (std::size_t at : lone) repaired.replace(at, kEscapeLength, "\\ufffd");
    return true;
}

}  // namespace Varnix::LanguageServer
