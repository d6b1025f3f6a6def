// A plain reading of the integer texts of preset documents, built on the C
// library's strtoll, against which the fuzz targets check the library's own.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Reference {

// Values read, or the message of the first error ("invalid stoi argument" or
// "stoi argument out of range").
struct Reading {
    std::vector<int32_t> values;
    std::string error;

    bool operator==(const Reading& other) const { return values == other.values && error == other.error; }
};

constexpr long long kMin32 = std::numeric_limits<int32_t>::min();
constexpr long long kMax32 = std::numeric_limits<int32_t>::max();

// strtoll over a terminated copy: the copy ends at the first zero byte, where the
// library's reading stops as at any other byte that is not a digit.
struct Scan {
    bool anyDigit;
    long long value;  // saturated by strtoll at the 64-bit limits
};

inline Scan scan(std::string_view text, int base) {
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), &end, base);
    return {end != copy.c_str(), value};
}

inline Reading integer(std::string_view piece) {
    const Scan scanned = scan(piece, 10);
    if (!scanned.anyDigit) return {{}, "invalid stoi argument"};
    if (scanned.value < kMin32 || scanned.value > kMax32) return {{}, "stoi argument out of range"};
    return {{static_cast<int32_t>(scanned.value)}, ""};
}

inline Reading allOf(const std::vector<std::string_view>& pieces) {
    Reading reading;
    for (std::string_view piece : pieces) {
        const Reading one = integer(piece);
        if (!one.error.empty()) return one;
        reading.values.push_back(one.values.front());
    }
    return reading;
}

inline std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    if (text.empty()) return pieces;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != separator) continue;
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

inline Reading list(std::string_view text) {
    return allOf(split(text, '|'));
}

// "first:second"; without a colon both come from the whole text.
inline Reading pair(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return allOf({text, text});
    return allOf({text.substr(0, colon), text.substr(colon + 1)});
}

inline int32_t clamped(const Scan& scanned) {
    if (!scanned.anyDigit) return 0;
    return static_cast<int32_t>(scanned.value < kMin32 ? kMin32 : scanned.value > kMax32 ? kMax32 : scanned.value);
}

inline int32_t rank(const char* text) {
    return clamped(scan(text, 10));
}

// Hexadecimal when "0x" or "0X" follows the leading spaces, tabs, CRs, LFs and one '-'.
inline int32_t defaultPreset(const char* attribute) {
    const std::string_view text(attribute);
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
    if (at < text.size() && text[at] == '-') ++at;
    const bool hexadecimal = text.substr(at, 2) == "0x" || text.substr(at, 2) == "0X";
    return clamped(scan(text, hexadecimal ? 16 : 10));
}

}  // namespace Reference
