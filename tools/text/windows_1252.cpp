/*
 * Turns a code point into its single Windows-1252 byte, or nullopt when neither the direct ranges
 * nor the table has it.
 */
#include "varnix_text/windows_1252.h"

namespace Varnix::Text {

std::optional<unsigned char> windows1252Byte(std::uint32_t code) noexcept {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<unsigned char>(code);
    for (unsigned index = 0; index < 32; ++index) {
        // A match at index 5 gives byte 0x85.
        if (code != 0 && kWindows1252HighControls[index] == code) return static_cast<unsigned char>(0x80 + index);
    }
    return std::nullopt;
}

}  // namespace Varnix::Text
