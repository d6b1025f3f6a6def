#include "varnix_text/utf8.h"

namespace Varnix::Text {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::uint8_t byteAt(std::string_view text, std::size_t at) { return static_cast<std::uint8_t>(text[at]); }

// Bytes of the sequence a lead byte announces, 0 for a byte that leads none.
std::size_t announcedLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The range the second byte must lie in; narrower than 80..BF right after the
// leads whose other forms would be overlong, surrogates or above U+10FFFF.
bool secondByteFits(std::uint8_t lead, std::uint8_t second) {
    switch (lead) {
        case 0xE0: return second >= 0xA0 && second <= 0xBF;
        case 0xED: return second >= 0x80 && second <= 0x9F;
        case 0xF0: return second >= 0x90 && second <= 0xBF;
        case 0xF4: return second >= 0x80 && second <= 0x8F;
        default: return second >= 0x80 && second <= 0xBF;
    }
}

bool isContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// How many bytes from `at` fit a sequence of its lead, lead included.
std::size_t fittingBytes(std::string_view text, std::size_t at, std::size_t length) {
    const std::uint8_t lead = byteAt(text, at);
    std::size_t fitting = 1;
    while (fitting < length && at + fitting < text.size()) {
        const std::uint8_t next = byteAt(text, at + fitting);
        if (!(fitting == 1 ? secondByteFits(lead, next) : isContinuation(next))) break;
        ++fitting;
    }
    return fitting;
}

}  // namespace

Utf8Character utf8CharacterAt(std::string_view text, std::size_t at) {
    const std::uint8_t lead = byteAt(text, at);
    const std::size_t length = announcedLength(lead);
    if (length == 0 || fittingBytes(text, at, length) != length) return {};
    if (length == 1) return {1, lead};
    std::uint32_t code = lead & (0x7Fu >> length);
    for (std::size_t next = 1; next < length; ++next) code = (code << 6) | (byteAt(text, at + next) & 0x3Fu);
    return {length, code};
}

std::size_t illFormedLength(std::string_view text, std::size_t at) {
    const std::size_t length = announcedLength(byteAt(text, at));
    return length == 0 ? 1 : fittingBytes(text, at, length);
}

std::string strictUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character character = utf8CharacterAt(text, at);
        if (character.length != 0) {
            out.append(text.substr(at, character.length));
            at += character.length;
        } else {
            out.append(kReplacement);
            at += illFormedLength(text, at);
        }
    }
    return out;
}

bool isStrictUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8CharacterAt(text, at).length;
        if (length == 0) return false;
        at += length;
    }
    return true;
}

}  // namespace Varnix::Text
