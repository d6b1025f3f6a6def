// Letter case and white space of ASCII text, as the "C" locale has them whatever
// locale the process set. The library matches names with them; the tools, from
// the inspection core to the language server's framing, use the same rules.
#pragma once

#include <string>
#include <string_view>

namespace Varnix {

constexpr char lowerAscii(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// lowerAscii of every byte: one load a byte for loops that lower as they compare.
struct LowerAsciiTable {
    char lowered[256] = {};
    constexpr LowerAsciiTable() {
        for (int byte = 0; byte < 256; ++byte) lowered[byte] = lowerAscii(static_cast<char>(byte));
    }
    constexpr char operator()(char c) const noexcept { return lowered[static_cast<unsigned char>(c)]; }
};
inline constexpr LowerAsciiTable kLowerAscii;

inline std::string loweredAscii(std::string_view text) {
    std::string copy(text);
    for (char& c : copy) c = kLowerAscii(c);
    return copy;
}

constexpr bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t at = 0; at < a.size(); ++at) {
        if (lowerAscii(a[at]) != lowerAscii(b[at])) return false;
    }
    return true;
}

// Without the spaces, tabs, CRs and LFs at either end.
constexpr std::string_view trimmedAscii(std::string_view text) noexcept {
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace Varnix
