// How far the C runtime's strtol reads an integer at the start of a text, and
// what it reads, independent of the host process's locale. The library's
// conversions and the inspector's checks share it, so a check reports exactly
// where the library stops reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace Varnix {

struct IntegerScan {
    int64_t value = 0;  // clamped to the signed 32-bit range
    bool anyDigit = false;
    bool outOfRange = false;  // the digits stand for a value outside the signed 32-bit range
    std::size_t end = 0;      // offset of the first byte after the digits
};

// ' ', and '\t' '\n' '\v' '\f' '\r', which are the bytes 9 to 13.
inline bool isCSpace(char c) noexcept {
    return c == ' ' || static_cast<unsigned char>(c - '\t') < 5;
}

// 0-9 for digits, 10-35 for letters of either case, 99 for every other byte.
inline int digitValue(char c) noexcept {
    const unsigned byte = static_cast<unsigned char>(c);
    if (byte - '0' < 10) return static_cast<int>(byte - '0');
    const unsigned letter = (byte | 0x20) - 'a';  // folds A-Z onto a-z; other bytes land outside 0-25
    return letter < 26 ? static_cast<int>(letter) + 10 : 99;
}

inline constexpr uint32_t kMagnitudeLimit = uint32_t{1} << 31;  // the magnitude of INT32_MIN

// The value and range of a scan from its sign and the magnitude of its digits
// (at most kMagnitudeLimit, or beyond it).
inline void setScanValue(IntegerScan& scan, bool negative, uint32_t magnitude, bool beyondLimit) noexcept {
    constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();
    if (!beyondLimit && magnitude < kMagnitudeLimit) {
        scan.value = negative ? -int64_t{magnitude} : int64_t{magnitude};
        return;
    }
    // 2^31 is in range only as INT32_MIN; anything larger is out of range for either sign.
    scan.outOfRange = beyondLimit || !negative;
    scan.value = negative ? kMin32 : kMax32;
}

// The scan of the text from `begin`, whose digits ran from `digits` to `at`.
inline IntegerScan finishedScan(const char* begin, const char* digits, const char* at, bool negative,
                                uint32_t magnitude, bool beyondLimit) noexcept {
    IntegerScan scan;
    scan.anyDigit = at != digits;
    scan.end = static_cast<std::size_t>(at - begin);
    setScanValue(scan, negative, magnitude, beyondLimit);
    return scan;
}

// Where a text ends for a scan: at a byte (the end of a string_view), or at its
// terminating zero byte, which ends every loop of a scan by itself, since it is no
// space, sign or digit: such a text is scanned without its length being known.
struct EndAtByte {
    const char* end;
    bool reached(const char* at) const noexcept { return at == end; }
};
struct EndAtZero {
    static constexpr bool reached(const char*) noexcept { return false; }
};

// Leading white space and an optional sign; returns where the digits start.
template <class End>
const char* skipSpaceAndSign(const char* at, End end, bool& negative) noexcept {
    while (!end.reached(at) && isCSpace(*at)) ++at;
    negative = false;
    if (!end.reached(at) && (*at == '+' || *at == '-')) negative = *at++ == '-';
    return at;
}

// scanInteger in base 10, the base of every stream parameter and of `rank`. Nine
// decimal digits stay below 2^31, so the first nine are summed without a check.
template <class End>
[[gnu::always_inline]] inline IntegerScan scanDecimalUntil(const char* const begin, End end) noexcept {
    bool negative;
    const char* const digits = skipSpaceAndSign(begin, end, negative);
    const char* at = digits;
    uint32_t magnitude = 0;
    unsigned digit;
    for (int unchecked = 9;
         unchecked != 0 && !end.reached(at) && (digit = static_cast<unsigned char>(*at) - unsigned{'0'}) < 10;
         --unchecked, ++at) {
        magnitude = magnitude * 10 + digit;
    }
    bool beyondLimit = false;
    if (at - digits == 9) {
        for (; !end.reached(at) && (digit = static_cast<unsigned char>(*at) - unsigned{'0'}) < 10; ++at) {
            if (beyondLimit) continue;  // past 2^31 the digits are only skipped
            const uint64_t next = uint64_t{magnitude} * 10 + digit;
            beyondLimit = next > kMagnitudeLimit;
            if (!beyondLimit) magnitude = static_cast<uint32_t>(next);
        }
    }
    return finishedScan(begin, digits, at, negative, magnitude, beyondLimit);
}

inline IntegerScan scanDecimal(std::string_view text) noexcept {
    return scanDecimalUntil(text.data(), EndAtByte{text.data() + text.size()});
}

// The same scan of a text that ends at its zero byte (the parser's texts), which
// reads no byte past the digits. Always inlined into the loader's conversions, so
// the scan's result lives in registers: a call returning it costs about 25
// instructions a number.
[[gnu::always_inline]] inline IntegerScan scanTerminatedDecimal(const char* text) noexcept {
    return scanDecimalUntil(text, EndAtZero{});
}

// Leading white space, an optional sign, in base 16 an optional "0x"/"0X" before a
// hexadecimal digit, then the digits of `base`.
// The digits are summed in 32 bits (64-bit arithmetic costs several instructions a
// digit on 32-bit Windows): a magnitude past 2^31 is out of range for either sign,
// so from there on the digits are only skipped.
inline IntegerScan scanInteger(std::string_view text, int base) noexcept {
    if (base == 10) return scanDecimal(text);
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    bool negative;
    const char* at = skipSpaceAndSign(begin, EndAtByte{end}, negative);
    if (base == 16 && end - at >= 3 && at[0] == '0' && (at[1] | 0x20) == 'x' && digitValue(at[2]) < 16) at += 2;
    const char* const digits = at;
    const auto radix = static_cast<uint32_t>(base);
    const uint32_t safeBelow = kMagnitudeLimit / radix;  // below it, one more digit stays within the limit
    uint32_t magnitude = 0;
    bool beyondLimit = false;
    for (int digit; at != end && (digit = digitValue(*at)) < base; ++at) {
        const auto value = static_cast<uint32_t>(digit);
        if (magnitude < safeBelow) {
            magnitude = magnitude * radix + value;
        } else if (!beyondLimit) {
            const uint64_t next = uint64_t{magnitude} * radix + value;
            beyondLimit = next > kMagnitudeLimit;
            if (!beyondLimit) magnitude = static_cast<uint32_t>(next);
        }
    }
    return finishedScan(begin, digits, at, negative, magnitude, beyondLimit);
}

// The base of a `defaultPreset` text: 16 when "0x"/"0X" follows the leading
// spaces, tabs, CRs and LFs and an optional '-', 10 otherwise.
inline int defaultPresetBase(std::string_view text) noexcept {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
    if (at < text.size() && text[at] == '-') ++at;
    return at + 1 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') ? 16 : 10;
}

}  // namespace Varnix
