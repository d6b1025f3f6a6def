// The text-copy rule of every record field: strncpy with a limit of 1023 bytes,
// then the field's last byte set to zero. Longer texts are cut after 1023 bytes,
// even inside a multi-byte UTF-8 character; nothing is trimmed or converted.
#pragma once

#include <cstddef>
#include <cstring>

#include "varnix/records.h"

namespace Varnix {

// The zero bytes after a field's text. msvcrt as Wine has it fills 4 bytes a step
// but copies 16 (SSE2), several times faster for a kilobyte, so on Windows the zeros
// are copied from zeroField; glibc's memset stores as wide as its memcpy, without
// the loads, so natively they are filled.
#ifdef _WIN32
// Not const, or the compiler turns the copy back into a fill; never written.
inline char zeroField[kTextFieldSize] = {};

inline void zeroFieldRest(char* at, std::size_t count) noexcept {
    std::memcpy(at, zeroField, count);
}
#else
inline void zeroFieldRest(char* at, std::size_t count) noexcept {
    std::memset(at, 0, count);
}
#endif

// The same bytes as strncpy(field, text, 1023) and a zero last byte: the text up to
// its end or 1023 bytes, then zeros to the field's end. Written as one copy of the
// text and one fill of zeros because C runtimes such as msvcrt pad strncpy's 1 KB
// one byte at a time. memchr stops at its first match (C11), so no byte past the
// terminator is read.
inline void copyTextField(char (&field)[kTextFieldSize], const char* text) noexcept {
    const void* terminator = std::memchr(text, '\0', kTextFieldSize - 1);
    const std::size_t length =
        terminator ? static_cast<std::size_t>(static_cast<const char*>(terminator) - text) : kTextFieldSize - 1;
    std::memcpy(field, text, length);
    zeroFieldRest(field + length, kTextFieldSize - length);
}

}  // namespace Varnix
