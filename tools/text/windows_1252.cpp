#include "varnix_text/windows_1252.h"

namespace Varnix::Text {
namespace {

// The characters of the bytes 0x80 to 0x9F; 0 where it has none.
constexpr std::uint32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

std::uint32_t windows1252Character(unsigned char byte) noexcept {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

std::optional<unsigned char> windows1252Byte(std::uint32_t code) noexcept {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<unsigned char>(code);
    for (unsigned index = 0; index < 32; ++index) {
        if (code != 0 && kHighControls[index] == code) return static_cast<unsigned char>(0x80 + index);
    }
    return std::nullopt;
}

}  // namespace Varnix::Text
