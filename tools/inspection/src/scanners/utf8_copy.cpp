/*
 * Converts a file's bytes to UTF-8 according to the encoding pugixml detected. utf8Copy picks a
 * decoder, which reads units through unitAt or single bytes and passes each code to appendUtf8.
 * The lengths written matter as much as the characters, since parser offsets are looked up in the
 * result.
 */
#include "scanners/utf8_copy.h"

#include <cstdint>

namespace Varnix::Inspection {
// U+00E9 takes the two-byte form: 0xC0 | 3 gives 0xC3, and 0x80 | 0x29 gives 0xA9.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // The parser keeps only the low 8 bits of the lead for values beyond U+1FFFFF.
        out += static_cast<char>((0xF0 | (code >> 18)) & 0xFF);
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

namespace {

// The caller must make sure that `width` bytes remain at `at`. Bytes are taken most significant
// first, so little-endian E9 00 is read backwards and gives 0x00E9.
uint32_t unitAt(std::string_view bytes, std::size_t at, std::size_t width, bool bigEndian) {
    uint32_t unit = 0;
    for (std::size_t index = 0; index < width; ++index) {
        const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? index : width - 1 - index)]);
        unit = (unit << 8) | byte;
    }
    return unit;
}

bool isSurrogate(uint32_t unit) { return unit >= 0xD800 && unit < 0xE000; }

std::string fromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const uint32_t code = unitAt(bytes, at, 2, bigEndian);
        if (!isSurrogate(code)) {
            appendUtf8(out, code);
            continue;
        }
        // Only a high surrogate may open a pair, and both bytes of the second unit must be there.
        if (code < 0xDC00 && at + 3 < bytes.size()) {
            const uint32_t low = unitAt(bytes, at + 2, 2, bigEndian);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra step of 2 skips
                // the low half; without a pair, the next unit is decoded on its own.
                appendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                at += 2;
            }
        }
        // A lone surrogate is dropped, as the parser drops it.
    }
    return out;
}

std::string fromUtf32(std::string_view bytes, bool bigEndian) {
    std::string out;
    // One to three bytes left over at the end are not converted.
    for (std::size_t at = 0; at + 3 < bytes.size(); at += 4) appendUtf8(out, unitAt(bytes, at, 4, bigEndian));
    return out;
}

std::string fromLatin1(std::string_view bytes) {
    std::string out;
    // Latin-1 bytes equal their code points. Without the cast, a signed char from 0x80 up would
    // become a huge code.
    for (char c : bytes) appendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

}  // namespace

TextEncoding textEncoding(pugi::xml_encoding encoding) noexcept {
    switch (encoding) {
        case pugi::encoding_utf16_le: return TextEncoding::utf16le;
        case pugi::encoding_utf16_be: return TextEncoding::utf16be;
        case pugi::encoding_utf32_le: return TextEncoding::utf32le;
        case pugi::encoding_utf32_be: return TextEncoding::utf32be;
        case pugi::encoding_latin1: return TextEncoding::latin1;
        // pugixml's values without a byte order, such as encoding_utf16, also land here, so the
        // caller must pass the concrete encoding detected.
        default: return TextEncoding::utf8;
    }
}

std::string utf8Copy(std::string_view bytes, pugi::xml_encoding encoding) {
    switch (encoding) {
        case pugi::encoding_utf16_le: return fromUtf16(bytes, false);
        case pugi::encoding_utf16_be: return fromUtf16(bytes, true);
        case pugi::encoding_utf32_le: return fromUtf32(bytes, false);
        case pugi::encoding_utf32_be: return fromUtf32(bytes, true);
        case pugi::encoding_latin1: return fromLatin1(bytes);
        default: return std::string(bytes);
    }
}

}  // namespace Varnix::Inspection
