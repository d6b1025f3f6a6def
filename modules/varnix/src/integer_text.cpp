#include "integer_text.h"

#include <algorithm>
#include <stdexcept>

#include "integer_scan.h"

namespace Varnix {
namespace {

int32_t clamped(const IntegerScan& scan) noexcept {
    return scan.anyDigit ? static_cast<int32_t>(scan.value) : 0;
}

}  // namespace

int32_t parseDecimalInt(std::string_view text) {
    const IntegerScan scan = scanInteger(text, 10);
    if (!scan.anyDigit) throw std::invalid_argument("invalid stoi argument");
    if (scan.outOfRange) throw std::out_of_range("stoi argument out of range");
    return static_cast<int32_t>(scan.value);
}

IntegerPair parseIntegerPair(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        const int32_t both = parseDecimalInt(text);
        return {both, both};
    }
    const int32_t first = parseDecimalInt(text.substr(0, colon));
    const int32_t second = parseDecimalInt(text.substr(colon + 1));
    return {first, second};
}

std::vector<std::string_view> splitText(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    if (text.empty() || separator.empty()) return pieces;
    std::size_t start = 0;
    for (std::size_t found = text.find(separator); found != std::string_view::npos;
         found = text.find(separator, start)) {
        pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// The pieces of splitText(text, "|"), converted as they are found: one allocation
// for the values, none for the pieces.
std::vector<int32_t> parseIntegerList(std::string_view text) {
    std::vector<int32_t> values;
    if (text.empty()) return values;
    values.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '|')) + 1);
    forEachListInteger(text, [&values](int32_t value) { values.push_back(value); });
    return values;
}

int32_t parseRank(const char* text) noexcept {
    return clamped(scanInteger(text, 10));
}

int32_t parseDefaultPreset(const char* text) noexcept {
    const std::string_view view(text);
    return clamped(scanInteger(view, defaultPresetBase(view)));
}

}  // namespace Varnix
