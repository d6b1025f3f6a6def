// The text-copy rule of every record field: strncpy with a limit of 1023 bytes,
// then the field's last byte set to zero. Longer texts are cut after 1023 bytes,
// even inside a multi-byte UTF-8 character; nothing is trimmed or converted.
#pragma once

#include <cstring>

#include "varnix/records.h"

namespace Varnix {

inline void copyTextField(char (&field)[kTextFieldSize], const char* text) noexcept {
    std::strncpy(field, text, kTextFieldSize - 1);
    field[kTextFieldSize - 1] = '\0';
}

}  // namespace Varnix
