/*
 * Fills the digits from the last place backwards, four bits at a time, so higher digits that do
 * not fit are dropped: (0x1234, 2) gives "34".
 */
#include "varnix_text/hex_digits.h"

namespace Varnix::Text {

std::string hexDigits(std::uint64_t value, int digits, HexCase letters) {
    const char* const alphabet = letters == HexCase::upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int index = digits - 1; index >= 0; --index, value >>= 4) out[static_cast<std::size_t>(index)] = alphabet[value & 0xF];
    return out;
}

}  // namespace Varnix::Text
