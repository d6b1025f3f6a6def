#include "integer_text.h"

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

int32_t parseRank(const char* text) noexcept {
    return clamped(scanInteger(text, 10));
}

int32_t parseDefaultPreset(const char* text) noexcept {
    const std::string_view view(text);
    return clamped(scanInteger(view, defaultPresetBase(view)));
}

}  // namespace Varnix
