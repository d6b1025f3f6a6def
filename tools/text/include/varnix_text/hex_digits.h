// Numbers in hexadecimal as the tools write them: escapes (\x1b, \u202e, %C3),
// code points (U+00A0), bytes (0xE9) and digests.
#pragma once

#include <cstdint>
#include <string>

namespace Varnix::Text {

enum class HexCase { lower, upper };

// The last `digits` hexadecimal digits of `value`, leading zeros kept: (0x1b, 4) is "001b".
std::string hexDigits(std::uint64_t value, int digits, HexCase letters = HexCase::lower);

}  // namespace Varnix::Text
