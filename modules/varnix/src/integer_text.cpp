#include "integer_text.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Varnix {
namespace {

constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();

// What strtol reads from the start of a text.
struct Scan {
    int64_t value = 0;  // saturated just beyond the 32-bit range
    bool anyDigit = false;
    bool outOfRange = false;
};

// ' ', and '\t' '\n' '\v' '\f' '\r', which are the bytes 9 to 13.
bool isCSpace(char c) noexcept {
    return c == ' ' || static_cast<unsigned char>(c - '\t') < 5;
}

// 0-9 for digits, 10-35 for letters of either case, 99 for every other byte.
int digitValue(char c) noexcept {
    const unsigned byte = static_cast<unsigned char>(c);
    if (byte - '0' < 10) return static_cast<int>(byte - '0');
    const unsigned letter = (byte | 0x20) - 'a';  // folds A-Z onto a-z; other bytes land outside 0-25
    return letter < 26 ? static_cast<int>(letter) + 10 : 99;
}

// "0x" or "0X" followed by a hexadecimal digit.
bool hasHexPrefix(const char* at, const char* end) noexcept {
    return end - at >= 3 && at[0] == '0' && (at[1] | 0x20) == 'x' && digitValue(at[2]) < 16;
}

Scan scanInteger(std::string_view text, int base) noexcept {
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end && isCSpace(*at)) ++at;
    bool negative = false;
    if (at != end && (*at == '+' || *at == '-')) negative = *at++ == '-';
    if (base == 16 && hasHexPrefix(at, end)) at += 2;
    const char* const digits = at;
    int64_t magnitude = 0;
    for (int digit; at != end && (digit = digitValue(*at)) < base; ++at) {
        if (magnitude <= kMax32 + 1) magnitude = magnitude * base + digit;
    }
    Scan scan;
    scan.anyDigit = at != digits;
    const int64_t value = negative ? -magnitude : magnitude;
    scan.outOfRange = value < kMin32 || value > kMax32;
    scan.value = value < kMin32 ? kMin32 : value > kMax32 ? kMax32 : value;
    return scan;
}

int32_t clamped(const Scan& scan) noexcept {
    return scan.anyDigit ? static_cast<int32_t>(scan.value) : 0;
}

}  // namespace

int32_t parseDecimalInt(std::string_view text) {
    const Scan scan = scanInteger(text, 10);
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
    std::size_t at = 0;
    while (at < view.size() && (view[at] == ' ' || view[at] == '\t' || view[at] == '\r' || view[at] == '\n')) ++at;
    if (at < view.size() && view[at] == '-') ++at;
    const bool hexadecimal =
        at + 1 < view.size() && view[at] == '0' && (view[at + 1] == 'x' || view[at + 1] == 'X');
    return clamped(scanInteger(view, hexadecimal ? 16 : 10));
}

}  // namespace Varnix
