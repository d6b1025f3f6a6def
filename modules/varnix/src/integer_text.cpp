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
    if (!scan.anyDigit) throw std::invalid_argument(decimalFailure(scan));
    if (scan.outOfRange) throw std::out_of_range(decimalFailure(scan));
    return static_cast<int32_t>(scan.value);
}

const char* decimalFailure(const IntegerScan& scan) noexcept {
    if (!scan.anyDigit) return "invalid stoi argument";
    if (scan.outOfRange) return "stoi argument out of range";
    return nullptr;
}

IntegerPair parseIntegerPair(std::string_view text) {
    const PairHalves halves = pairHalves(text);
    if (halves.wholeText) {
        const int32_t both = parseDecimalInt(text);
        return {both, both};
    }
    const int32_t first = parseDecimalInt(halves.first);
    const int32_t second = parseDecimalInt(halves.second);
    return {first, second};
}

int32_t parseRank(const char* text) noexcept {
    return clamped(scanRank(text));
}

IntegerScan scanRank(std::string_view text) noexcept {
    return scanInteger(text, 10);
}

int32_t parseDefaultPreset(const char* text) noexcept {
    int base = 10;
    return clamped(scanDefaultPreset(text, base));
}

IntegerScan scanDefaultPreset(std::string_view text, int& base) noexcept {
    base = defaultPresetBase(text);
    return scanInteger(text, base);
}

}  // namespace Varnix
