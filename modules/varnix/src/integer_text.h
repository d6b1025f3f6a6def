// Reading integers out of preset texts, the way the C runtime reads them but
// independent of the host process's locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "varnix_shared/integer_scan.h"

namespace Varnix {

// Why parseDecimalInt throws on a text with this scan: the exception's text, or
// null when the text is read.
const char* decimalFailure(const IntegerScan& scan) noexcept;

// Throws what parseDecimalInt throws for a scan with a failure.
[[noreturn]] void throwDecimalFailure(const IntegerScan& scan);

// The value parseDecimalInt gives for a text with this scan, or its exception.
inline int32_t decimalValue(const IntegerScan& scan) {
    if (!scan.anyDigit || scan.outOfRange) throwDecimalFailure(scan);
    return static_cast<int32_t>(scan.value);
}

// Decimal conversion of a stream parameter: leading white space, an optional
// sign, digits; the rest is ignored. Throws std::invalid_argument("invalid stoi
// argument") without a digit, std::out_of_range("stoi argument out of range")
// outside the signed 32-bit range.
inline int32_t parseDecimalInt(std::string_view text) {
    return decimalValue(scanDecimal(text));
}
// The same for a text that ends at its zero byte, read without its length.
inline int32_t parseDecimalInt(const char* text) {
    return decimalValue(scanTerminatedDecimal(text));
}

// A "first:second" pair; without a colon both integers come from the whole text.
struct IntegerPair {
    int32_t first;
    int32_t second;
};
IntegerPair parseIntegerPair(std::string_view text);

// The same for a text that ends at its zero byte, read without its length: the scan
// of the whole text stops at or before the first ':'. Inlined as the list reader is.
[[gnu::always_inline]] inline IntegerPair parseIntegerPair(const char* text) {
    const IntegerScan firstScan = scanTerminatedDecimal(text);
    const char* const after = text + firstScan.end;
    const char* const colon = *after == ':' ? after : *after == '\0' ? nullptr : std::strchr(after, ':');
    const int32_t first = decimalValue(firstScan);
    if (!colon) return {first, first};
    return {first, parseDecimalInt(colon + 1)};
}

// Where parseIntegerPair reads its two integers: the texts around the first ':',
// or, without one, the whole text for both.
struct PairHalves {
    std::string_view first;
    std::string_view second;
    std::size_t secondOffset;  // of `second` in the text
    bool wholeText;            // no ':': both halves are the whole text
};
inline PairHalves pairHalves(std::string_view text) noexcept {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return {text, text, 0, true};
    return {text.substr(0, colon), text.substr(colon + 1), colon + 1, false};
}

// The pieces of a "|"-separated list, each handed to `take` with its offset in the
// text, in list order; an empty text has no pieces.
template <class TakePiece>
void forEachListPiece(std::string_view text, TakePiece&& take) {
    if (text.empty()) return;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        take(text.substr(start, bar == std::string_view::npos ? bar : bar - start), start);
        if (bar == std::string_view::npos) return;
        start = bar + 1;
    }
}

// The pieces read by parseDecimalInt, handed to `take` in list order as soon as
// each is read. The first bad piece ends the operation with its exception
// (readIntegerList keeps the values). Each piece is scanned in place: the scan
// stops at or before the next '|' (no space, sign or digit), which is then looked
// for only when the piece has bytes left after its digits.
template <class Take>
void forEachListInteger(std::string_view text, Take&& take) {
    if (text.empty()) return;
    std::size_t start = 0;
    for (;;) {
        const std::string_view rest = text.substr(start);
        const IntegerScan scan = scanDecimal(rest);
        take(decimalValue(scan));
        const std::size_t bar =
            scan.end == rest.size() ? std::string_view::npos : rest[scan.end] == '|' ? scan.end : rest.find('|', scan.end);
        if (bar == std::string_view::npos) return;
        start += bar + 1;
    }
}

// The same for a text that ends at its zero byte, read without its length; always
// inlined into the stream reader, where a call with its register saves would cost
// about 30 instructions a list.
template <class Take>
[[gnu::always_inline]] inline void forEachListInteger(const char* text, Take&& take) {
    if (*text == '\0') return;
    for (;;) {
        const IntegerScan scan = scanTerminatedDecimal(text);
        take(decimalValue(scan));
        const char* const after = text + scan.end;
        const char* const bar = *after == '|' ? after : *after == '\0' ? nullptr : std::strchr(after, '|');
        if (!bar) return;
        text = bar + 1;
    }
}

// `rank`: as atoi reads it, clamped to 32 bits; no digits give 0.
int32_t parseRank(const char* text) noexcept;
// Where parseRank stops reading, and what it reads.
IntegerScan scanRank(std::string_view text) noexcept;

// `defaultPreset`: hexadecimal when "0x"/"0X" follows the leading white space and an
// optional '-', decimal otherwise (a leading 0 is not octal); read as strtol reads
// it in that base, clamped to 32 bits; no digits give 0.
int32_t parseDefaultPreset(const char* text) noexcept;
// Where parseDefaultPreset stops reading, what it reads, and in which base.
IntegerScan scanDefaultPreset(std::string_view text, int& base) noexcept;

}  // namespace Varnix
