/*
 * Rewrites a buffer's UTF-8 text as the bytes of a file in the encoding its declaration names.
 * savedFileBytes maps the declared name to an encoding, and encoded then walks the text one code
 * point at a time, writing a single byte or UTF-16 units for each. No state outlives a call; the
 * read position is passed by reference and moved on by nextCodePoint.
 */
#include "saved_file.h"

#include <cstdint>

#include "varnix_shared/ascii_text.h"
#include "varnix_text/encoding_declaration.h"
#include "varnix_text/utf8.h"
#include "varnix_text/windows_1252.h"

namespace Varnix::LanguageServer {
namespace {

enum class FileEncoding { utf8, latin1, windows1252, utf16le, utf16be };

// A missing declaration and a name outside these lists both give utf8, for which savedFileBytes
// returns nothing. The lists are in lower case because the name is lowered first.
FileEncoding fileEncoding(std::string_view text) {
    const std::optional<Text::EncodingDeclaration> declaration = Text::encodingDeclaration(text);
    if (!declaration) return FileEncoding::utf8;
    const std::string name = loweredAscii(declaration->name);
    if (name == "iso-8859-1" || name == "latin1" || name == "latin-1" || name == "iso_8859-1" || name == "l1") {
        return FileEncoding::latin1;
    }
    if (name == "windows-1252" || name == "cp1252") return FileEncoding::windows1252;
    if (name == "utf-16" || name == "utf-16le" || name == "ucs-2") return FileEncoding::utf16le;
    if (name == "utf-16be") return FileEncoding::utf16be;
    return FileEncoding::utf8;
}

// The next code point of UTF-8 text, read strictly; an ill-formed sequence
// reads as one U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    // Length 0 marks an ill-formed sequence. Both branches have to move `at` forward, or the loop
    // in encoded would not end.
    const Text::Utf8Character character = Text::utf8CharacterAt(text, at);
    if (character.length == 0) {
        at += Text::illFormedLength(text, at);
        return U'\uFFFD';
    }
    at += character.length;
    return character.code;
}

// 0x80 to 0x9F is where the two encodings differ. The euro sign, U+20AC, is byte 0x80 in
// windows-1252 but becomes "?" in Latin-1.
char singleByte(char32_t code, FileEncoding encoding) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    if (encoding == FileEncoding::windows1252) {
        if (const std::optional<unsigned char> byte = Text::windows1252Byte(code)) return static_cast<char>(*byte);
    } else if (code < 0xA0) {
        return static_cast<char>(code);  // Latin-1 holds the C1 controls
    }
    return '?';
}

void appendUnit(std::string& bytes, char32_t unit, bool bigEndian) {
    const char high = static_cast<char>((unit >> 8) & 0xFF);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
}

std::string encoded(std::string_view text, FileEncoding encoding) {
    std::string bytes;
    const bool utf16 = encoding == FileEncoding::utf16le || encoding == FileEncoding::utf16be;
    const bool bigEndian = encoding == FileEncoding::utf16be;
    // Enough for the longest result: a UTF-8 byte never yields more than one UTF-16 unit, and the
    // 2 is for the byte-order mark.
    bytes.reserve(utf16 ? 2 * text.size() + 2 : text.size());
    if (utf16) appendUnit(bytes, 0xFEFF, bigEndian);
    // A mark in the buffer is skipped, or UTF-16 would get a second one and a single-byte file
    // would start with "?".
    std::size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (at < text.size()) {
        const char32_t code = nextCodePoint(text, at);
        if (!utf16) {
            bytes += singleByte(code, encoding);
        } else if (code < 0x10000) {
            appendUnit(bytes, code, bigEndian);
        } else {
            // Above U+FFFF a code point takes a surrogate pair: U+1F600 less 0x10000 is 0xF600,
            // whose upper bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
            appendUnit(bytes, 0xD800 + ((code - 0x10000) >> 10), bigEndian);
            appendUnit(bytes, 0xDC00 + ((code - 0x10000) & 0x3FF), bigEndian);
        }
    }
    return bytes;
}

}  // namespace

std::optional<std::string> savedFileBytes(std::string_view utf8Text) {
    const FileEncoding encoding = fileEncoding(utf8Text);
    if (encoding == FileEncoding::utf8) return std::nullopt;
    return encoded(utf8Text, encoding);
}

}  // namespace Varnix::LanguageServer
