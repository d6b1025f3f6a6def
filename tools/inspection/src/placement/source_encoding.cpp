/*
 * Leads from offsets in an inspection's UTF-8 text back to the bytes of the document, and turns
 * new text into the document's encoding. The constructor walks the source once and stores, for
 * each byte of the text, where its character starts in the source; byteOffset and byteEnd read
 * that table. encoded needs only the encoding. For UTF-8 the table stays empty, as both offsets
 * are the same.
 */
#include "placement/source_encoding.h"

#include <algorithm>
#include <cstdint>

#include "varnix_text/utf8.h"

namespace Varnix::Inspection {
namespace {

std::size_t utf8Length(std::uint32_t code) { return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4; }

std::uint32_t unitAt(std::string_view bytes, std::size_t at, std::size_t width, bool bigEndian) {
    std::uint32_t unit = 0;
    for (std::size_t index = 0; index < width; ++index) {
        // The most significant byte is taken first, which is the last one in little-endian order:
        // the bytes 41 00 give 0x0041.
        unit = (unit << 8) | static_cast<unsigned char>(bytes[at + (bigEndian ? index : width - 1 - index)]);
    }
    return unit;
}

void appendUnit(std::string& out, std::uint32_t unit, std::size_t width, bool bigEndian) {
    for (std::size_t index = 0; index < width; ++index) {
        const std::size_t shift = 8 * (bigEndian ? width - 1 - index : index);
        out += static_cast<char>((unit >> shift) & 0xFF);
    }
}

bool isWide(TextEncoding encoding) { return encoding != TextEncoding::utf8 && encoding != TextEncoding::latin1; }
bool isBigEndian(TextEncoding encoding) {
    return encoding == TextEncoding::utf16be || encoding == TextEncoding::utf32be;
}
// Means something only for the encodings isWide accepts; the others get 2 as well.
std::size_t widthOf(TextEncoding encoding) {
    return encoding == TextEncoding::utf32le || encoding == TextEncoding::utf32be ? 4 : 2;
}

}  // namespace

SourceBytes::SourceBytes(std::string_view bytes, const Inspection& inspection) : encoding(inspection.encoding) {
    if (encoding == TextEncoding::utf8) return;
    byteOfText.reserve(inspection.text.size() + 1);
    const auto character = [this](std::size_t byte, std::size_t textBytes) {
        // Every UTF-8 byte of a character gets the same source offset, so the table is indexed by
        // text offset directly.
        byteOfText.insert(byteOfText.end(), textBytes, byte);
    };
    if (encoding == TextEncoding::latin1) {
        // Latin-1 bytes from 0x80 up take two bytes in UTF-8.
        for (std::size_t at = 0; at < bytes.size(); ++at) character(at, static_cast<unsigned char>(bytes[at]) < 0x80 ? 1 : 2);
    } else {
        const std::size_t width = widthOf(encoding);
        const bool big = isBigEndian(encoding);
        for (std::size_t at = 0; at + width <= bytes.size(); at += width) {
            const std::uint32_t unit = unitAt(bytes, at, width, big);
            const bool surrogate = width == 2 && unit >= 0xD800 && unit < 0xE000;
            if (!surrogate) {
                character(at, utf8Length(unit));
                continue;
            }
            // A pair is a unit below 0xDC00 followed by one from 0xDC00 to 0xDFFF. It makes one
            // character of four UTF-8 bytes, and the extra step below passes its second unit.
            const bool paired = unit < 0xDC00 && at + 2 * width <= bytes.size() &&
                                unitAt(bytes, at + width, width, big) >= 0xDC00 &&
                                unitAt(bytes, at + width, width, big) < 0xE000;
            if (paired) {
                character(at, 4);
                at += width;
            } else {
                // No table entry is made, as the text has no byte for this unit. Offsets are added
                // in rising order, which the binary search in byteEnd relies on.
                loneSurrogates.push_back(at);
            }
        }
    }
    // The closing entry gives the offset at the text's end a place, and keeps back() valid for an
    // empty document.
    byteOfText.push_back(bytes.size());
}

std::size_t SourceBytes::byteOffset(std::size_t at) const {
    if (encoding == TextEncoding::utf8) return at;
    return at < byteOfText.size() ? byteOfText[at] : byteOfText.back();
}

std::size_t SourceBytes::byteEnd(std::size_t at) const {
    // With a lone surrogate at byte 4 and the next character at byte 6, byteOffset gives 6 and
    // this gives 4; a run of them is stepped over one unit at a time.
    std::size_t byte = byteOffset(at);
    while (byte >= 2 && std::binary_search(loneSurrogates.begin(), loneSurrogates.end(), byte - 2)) byte -= 2;
    return byte;
}

std::optional<std::string> SourceBytes::encoded(std::string_view text) const {
    if (encoding == TextEncoding::utf8) return std::string(text);
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const Text::Utf8Character character = Text::utf8CharacterAt(text, at);
        // One unreadable character fails the whole conversion, and what was converted before it is
        // dropped.
        if (character.length == 0) return std::nullopt;
        at += character.length;
        const std::uint32_t code = character.code;
        if (encoding == TextEncoding::latin1) {
            if (code > 0xFF) {
                out += "&#" + std::to_string(code) + ";";
            } else {
                out += static_cast<char>(code);
            }
        } else if (!isWide(encoding) || widthOf(encoding) == 4) {
            appendUnit(out, code, 4, isBigEndian(encoding));
        } else if (code < 0x10000) {
            appendUnit(out, code, 2, isBigEndian(encoding));
        } else {
            // Code points from 0x10000 up are split into two units of ten bits each: 0x1F600 less
            // 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
            appendUnit(out, 0xD800 + ((code - 0x10000) >> 10), 2, isBigEndian(encoding));
            appendUnit(out, 0xDC00 + ((code - 0x10000) & 0x3FF), 2, isBigEndian(encoding));
        }
    }
    return out;
}

}  // namespace Varnix::Inspection
