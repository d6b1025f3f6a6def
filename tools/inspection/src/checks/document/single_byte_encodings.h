// The single-byte encodings a preset file may declare that the library does not
// read (it reads such a file as UTF-8): their characters for the bytes 0x80 to
// 0xFF, so that a fix can write the file's text in UTF-8.
#pragma once

#include <cstdint>
#include <string_view>

namespace Varnix::Inspection {

struct SingleByteEncoding {
    const char* name;             // as a declaration writes it, "windows-1252"
    const std::uint32_t* high;    // 128 characters for 0x80 to 0xFF; 0 where the encoding has none
    std::uint32_t character(unsigned char byte) const noexcept { return byte < 0x80 ? byte : high[byte - 0x80]; }
};

// The encoding a declaration names ("Windows-1252", "cp1252", "latin9", letter
// case ignored); null for one this table does not hold.
const SingleByteEncoding* singleByteEncodingNamed(std::string_view declared) noexcept;

// Windows-1252, which Latin-1 text saved by most editors is in.
const SingleByteEncoding& windows1252() noexcept;

}  // namespace Varnix::Inspection
