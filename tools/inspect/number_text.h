// Where the library's integer scan stops reading a number, so the checks can
// tell a number that is read whole from one read only partly.
#pragma once

#include <cstdint>
#include <string_view>

namespace Inspect {

enum class NumberBase {
    Decimal,       // strtol/atoi in base 10: stream parameters and rank
    DecimalOrHex,  // defaultPreset: base 16 when "0x" follows the white space and an optional '-'
};

struct NumberScan {
    bool anyDigit = false;
    bool outOfRange = false;  // outside the signed 32-bit range
    bool hexadecimal = false;
    int64_t value = 0;        // clamped to the signed 32-bit range
    std::string_view rest;    // the text after the last byte read
};

NumberScan scanNumber(std::string_view text, NumberBase base);

bool isOnlyWhiteSpace(std::string_view text);

}  // namespace Inspect
