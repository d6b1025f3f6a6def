#include "saved_file.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "varnix_shared/ascii_text.h"

namespace Varnix::LanguageServer {
namespace {

enum class FileEncoding { utf8, latin1, windows1252, utf16le, utf16be };

// The value of the declaration's encoding pseudo-attribute, if it has one.
std::optional<std::string> declaredEncoding(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.substr(0, 5) != "<?xml") return std::nullopt;
    const std::string_view declaration = text.substr(0, text.find("?>"));
    const std::size_t name = declaration.find("encoding");
    if (name == std::string_view::npos) return std::nullopt;
    std::size_t at = declaration.find_first_of("\"'", name);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return loweredAscii(declaration.substr(at + 1, end - at - 1));
}

FileEncoding fileEncoding(std::string_view text) {
    const std::optional<std::string> name = declaredEncoding(text);
    if (!name) return FileEncoding::utf8;
    if (*name == "iso-8859-1" || *name == "latin1" || *name == "latin-1" || *name == "iso_8859-1" || *name == "l1") {
        return FileEncoding::latin1;
    }
    if (*name == "windows-1252" || *name == "cp1252") return FileEncoding::windows1252;
    if (*name == "utf-16" || *name == "utf-16le" || *name == "ucs-2") return FileEncoding::utf16le;
    if (*name == "utf-16be") return FileEncoding::utf16be;
    return FileEncoding::utf8;
}

// The next code point of UTF-8 text; an invalid byte reads as U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    const std::size_t length = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (length == 0 || at + length > text.size()) return U'\uFFFD';
    char32_t code = lead & (0x3F >> length);
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if ((byte & 0xC0) != 0x80) return U'\uFFFD';
        code = (code << 6) | (byte & 0x3F);
        ++at;
    }
    return code;
}

// windows-1252's characters at 0x80 to 0x9F; 0 where it has none.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

char singleByte(char32_t code, FileEncoding encoding) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    if (encoding == FileEncoding::windows1252) {
        const auto found = std::find(kWindows1252High.begin(), kWindows1252High.end(), code);
        if (found != kWindows1252High.end()) return static_cast<char>(0x80 + (found - kWindows1252High.begin()));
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
    bytes.reserve(utf16 ? 2 * text.size() + 2 : text.size());
    if (utf16) appendUnit(bytes, 0xFEFF, bigEndian);
    std::size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (at < text.size()) {
        const char32_t code = nextCodePoint(text, at);
        if (!utf16) {
            bytes += singleByte(code, encoding);
        } else if (code < 0x10000) {
            appendUnit(bytes, code, bigEndian);
        } else {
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
