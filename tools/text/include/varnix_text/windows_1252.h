// Windows-1252, the one table of it: Latin-1 but for the bytes 0x80 to 0x9F,
// which hold punctuation, letters and the euro sign, and five bytes it leaves
// undefined.
#pragma once

#include <cstdint>
#include <optional>

namespace Varnix::Text {

// The character of a byte; 0 for the five undefined ones.
std::uint32_t windows1252Character(unsigned char byte) noexcept;

// The byte of a character; none when Windows-1252 has no byte for it.
std::optional<unsigned char> windows1252Byte(std::uint32_t code) noexcept;

}  // namespace Varnix::Text
