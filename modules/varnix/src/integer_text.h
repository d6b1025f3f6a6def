// Reading integers out of preset texts, the way the C runtime reads them but
// independent of the host process's locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Varnix {

// Decimal conversion of a stream parameter: leading white space, an optional
// sign, digits; the rest is ignored. Throws std::invalid_argument("invalid stoi
// argument") without a digit, std::out_of_range("stoi argument out of range")
// outside the signed 32-bit range.
int32_t parseDecimalInt(std::string_view text);

// A "first:second" pair; without a colon both integers come from the whole text.
struct IntegerPair {
    int32_t first;
    int32_t second;
};
IntegerPair parseIntegerPair(std::string_view text);

// "|"-separated decimal integers, each read by parseDecimalInt, handed to `take` in
// list order as soon as its piece is read; an empty text has no pieces. The first
// bad piece ends the operation with its exception (readIntegerList keeps the values).
template <class Take>
void forEachListInteger(std::string_view text, Take&& take) {
    if (text.empty()) return;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        take(parseDecimalInt(text.substr(start, bar == std::string_view::npos ? bar : bar - start)));
        if (bar == std::string_view::npos) return;
        start = bar + 1;
    }
}

// `rank`: as atoi reads it, clamped to 32 bits; no digits give 0.
int32_t parseRank(const char* text) noexcept;

// `defaultPreset`: hexadecimal when "0x"/"0X" follows the leading white space and an
// optional '-', decimal otherwise (a leading 0 is not octal); read as strtol reads
// it in that base, clamped to 32 bits; no digits give 0.
int32_t parseDefaultPreset(const char* text) noexcept;

}  // namespace Varnix
