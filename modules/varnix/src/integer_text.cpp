#include "integer_text.h"

#include <stdexcept>

#include "varnix_shared/integer_scan.h"

namespace Varnix {
namespace {

int32_t clamped(const IntegerScan& scan) noexcept {
    return scan.anyDigit ? static_cast<int32_t>(scan.value) : 0;
}

}  // namespace

void throwDecimalFailure(const IntegerScan& scan) {
    if (!scan.anyDigit) throw std::invalid_argument(decimalFailure(scan));
    throw std::out_of_range(decimalFailure(scan));
}

const char* decimalFailure(const IntegerScan& scan) noexcept {
    if (!scan.anyDigit) return "invalid stoi argument";
    if (scan.outOfRange) return "stoi argument out of range";
    return nullptr;
}

// The halves of pairHalves, read without cutting the text first: the scan of the
// whole text stops at or before the first ':' (no space, sign or digit), so it
// reads what the scan of the first half reads.
IntegerPair parseIntegerPair(std::string_view text) {
    const IntegerScan firstScan = scanDecimal(text);
    const std::size_t colon = firstScan.end == text.size() ? std::string_view::npos
                              : text[firstScan.end] == ':' ? firstScan.end
                                                           : text.find(':', firstScan.end);
    const int32_t first = decimalValue(firstScan);
    if (colon == std::string_view::npos) return {first, first};
    return {first, parseDecimalInt(text.substr(colon + 1))};
}

int32_t parseRank(const char* text) noexcept {
    return clamped(scanTerminatedDecimal(text));
}

IntegerScan scanRank(std::string_view text) noexcept {
    return scanDecimal(text);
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
