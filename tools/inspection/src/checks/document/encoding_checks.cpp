#include "checks/document/encoding_checks.h"

#include <optional>
#include <string>

#include "varnix_text/encoding_declaration.h"
#include "varnix_text/hex_digits.h"
#include "varnix_text/utf8.h"
#include "varnix_text/terminal_text.h"
#include "varnix_text/windows_1252.h"
#include "scanners/utf8_copy.h"

namespace Varnix::Inspection {
namespace {

bool isHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

std::string hexBytes(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        out += out.empty() ? "0x" : " 0x";
        out += Text::hexDigits(static_cast<unsigned char>(c), 2, Text::HexCase::upper);
    }
    return out;
}

void checkUtf8InLatin1(std::string_view bytes, std::string_view text, FindingList& findings) {
    std::size_t shift = 0;  // bytes the UTF-8 text has gained before `at`
    for (std::size_t at = 0; at < bytes.size();) {
        if (!isHigh(bytes[at])) {
            ++at;
            continue;
        }
        const Text::Utf8Character character = Text::utf8CharacterAt(bytes, at);
        if (character.length < 2) {
            ++shift;
            ++at;
            continue;
        }
        const TextRange range{at + shift, at + shift + 2 * character.length};
        const std::string_view meant = bytes.substr(at, character.length);
        // The character itself, which the file's encoding has when it is below U+0100.
        std::optional<Fix> fix;
        if (character.code <= 0xFF) fix = Fix{range, std::string(meant), "write " + Text::quotedValue(meant) + " in ISO-8859-1", Certainty::certain};
        findings.add(CheckId::utf8DeclaredLatin1, range,
                     "the bytes " + hexBytes(meant) + " are the UTF-8 form of " + Text::quotedValue(meant) +
                         ", but the file declares ISO-8859-1: each byte is read as a character of its own, and the "
                         "host gets " + Text::quotedValue(text.substr(range.begin, range.end - range.begin)) +
                         " (write the file in one encoding, and declare that one)",
                     std::move(fix));
        shift += character.length;
        at += character.length;
    }
}

// The character a byte that is not UTF-8 most likely stood for; 0 for none.
std::uint32_t singleByteCharacter(char c) { return Text::windows1252Character(static_cast<unsigned char>(c)); }

void checkLatin1InUtf8(std::string_view bytes, std::string_view text, FindingList& findings) {
    const bool declared = Text::encodingDeclaration(text).has_value();
    const bool singleByteFile = [&] {
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            if (isHigh(bytes[at]) && Text::utf8CharacterAt(bytes, at).length >= 2) return false;
        }
        return true;
    }();
    for (std::size_t at = 0; at < bytes.size();) {
        if (!isHigh(bytes[at]) || Text::utf8CharacterAt(bytes, at).length) {
            at += isHigh(bytes[at]) ? Text::utf8CharacterAt(bytes, at).length : 1;
            continue;
        }
        std::size_t end = at;
        std::string meant;
        bool known = true;
        while (end < bytes.size() && isHigh(bytes[end]) && Text::utf8CharacterAt(bytes, end).length == 0) {
            const std::uint32_t code = singleByteCharacter(bytes[end]);
            known = known && code != 0;
            if (code) appendUtf8(meant, code);
            ++end;
        }
        const TextRange range{at, end};
        const std::string read = declared ? "the file declares UTF-8" : "the file declares no encoding, so it is read as UTF-8";
        const bool latin1 = static_cast<unsigned char>(bytes[at]) >= 0xA0;
        const std::string likely =
            known ? std::string(latin1 ? " (in Latin-1 and Windows-1252: " : " (in Windows-1252: ") + Text::quotedValue(meant) + ")"
                  : "";
        std::optional<Fix> fix;
        if (known && singleByteFile) fix = Fix{range, meant, "write " + Text::quotedValue(meant) + " in UTF-8", Certainty::certain};
        findings.add(CheckId::notUtf8, range,
                     (end - at == 1 ? "the byte " : "the bytes ") + hexBytes(bytes.substr(at, end - at)) +
                         (end - at == 1 ? " is" : " are") + " not UTF-8" + likely + ": " + read +
                         ", and the host's text holds the byte as it is, which is no character (save the file as "
                         "UTF-8)",
                     std::move(fix));
        at = end;
    }
}

}  // namespace

void checkEncoding(std::string_view bytes, pugi::xml_encoding encoding, std::string_view text, FindingList& findings) {
    if (encoding == pugi::encoding_latin1) {
        checkUtf8InLatin1(bytes, text, findings);
    } else if (encoding == pugi::encoding_utf8) {
        checkLatin1InUtf8(bytes, text, findings);
    }
}

}  // namespace Varnix::Inspection
