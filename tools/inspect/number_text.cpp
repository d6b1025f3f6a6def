#include "number_text.h"

#include <limits>

namespace Inspect {
namespace {

constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int digitOf(char c, int base) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : 99;
    return digit < base ? digit : -1;
}

bool startsHex(std::string_view text, std::size_t at) {
    return at + 1 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X');
}

// The defaultPreset rule: only white space and one '-' may stand before "0x".
bool selectsHex(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
    if (at < text.size() && text[at] == '-') ++at;
    return startsHex(text, at);
}

}  // namespace

bool isOnlyWhiteSpace(std::string_view text) {
    for (char c : text) {
        if (!isSpace(c)) return false;
    }
    return true;
}

NumberScan scanNumber(std::string_view text, NumberBase base) {
    NumberScan scan;
    scan.hexadecimal = base == NumberBase::DecimalOrHex && selectsHex(text);
    const int radix = scan.hexadecimal ? 16 : 10;
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    if (scan.hexadecimal && startsHex(text, at) && at + 2 < text.size() && digitOf(text[at + 2], 16) >= 0) at += 2;
    int64_t magnitude = 0;
    for (; at < text.size() && digitOf(text[at], radix) >= 0; ++at) {
        scan.anyDigit = true;
        if (magnitude <= kMax + 1) magnitude = magnitude * radix + digitOf(text[at], radix);
    }
    const int64_t value = negative ? -magnitude : magnitude;
    scan.outOfRange = value < kMin || value > kMax;
    scan.value = value < kMin ? kMin : value > kMax ? kMax : value;
    scan.rest = scan.anyDigit ? text.substr(at) : text;
    return scan;
}

}  // namespace Inspect
