// Windows-1252, the one table of it: Latin-1 but for the bytes 0x80 to 0x9F,
// which hold punctuation, letters and the euro sign, and five bytes it leaves
// undefined.
#pragma once

#include <cstdint>
#include <optional>

namespace Varnix::Text {

// The characters of the bytes 0x80 to 0x9F; 0 where it has none.
inline constexpr std::uint32_t kWindows1252HighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The character of a byte; 0 for the five undefined ones.
constexpr std::uint32_t windows1252Character(unsigned char byte) noexcept {
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252HighControls[byte - 0x80] : byte;
}

// The byte of a character; none when Windows-1252 has no byte for it.
std::optional<unsigned char> windows1252Byte(std::uint32_t code) noexcept;

}  // namespace Varnix::Text
