#include "varnix_output/json_text.h"

#include "varnix_text/hex_digits.h"
#include "varnix_text/terminal_text.h"
#include "varnix_text/utf8.h"

namespace Varnix::Output {
namespace {

// DEL and what no output writes raw; the control characters below U+0020 are the JSON writer's.
bool isEscapedInJson(std::uint32_t code) { return code == 0x7F || Text::isTerminalControl(code); }

void appendUnicodeEscape(std::string& out, std::uint32_t code) {
    out += "\\u";
    out += Text::hexDigits(code, 4);
}

// The dump is strict UTF-8 and its structure is ASCII, so these characters can
// only stand inside strings, where an escape means the same.
std::string withTerminalEscapes(const std::string& dumped) {
    std::string out;
    out.reserve(dumped.size());
    for (std::size_t at = 0; at < dumped.size();) {
        const Text::Utf8Character character = Text::utf8CharacterAt(dumped, at);
        const std::size_t length = character.length == 0 ? 1 : character.length;
        if (isEscapedInJson(character.code) && character.length != 0) {
            appendUnicodeEscape(out, character.code);
        } else {
            out.append(dumped, at, length);
        }
        at += length;
    }
    return out;
}

// Whether the dump holds a character withTerminalEscapes rewrites: only then is
// the (possibly large) text copied.
bool needsTerminalEscapes(const std::string& dumped) {
    for (const char c : dumped) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0x7F || byte == 0xC2 || byte == 0xE2) return true;
    }
    return false;
}

}  // namespace

std::string jsonText(const nlohmann::json& document, int indent) {
    std::string dumped = document.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!needsTerminalEscapes(dumped)) return dumped;
    return withTerminalEscapes(dumped);
}

}  // namespace Varnix::Output
