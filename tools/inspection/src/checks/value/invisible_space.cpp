/*
 * Finds characters that look blank but lie outside ordinary white space. invisibleSpaceAt decodes
 * one UTF-8 character and looks its code up in nameOf, where null means an ordinary character. The
 * two functions over a whole text build on it: one needs every character to be blank, the other
 * stops at the first hit.
 */
#include "checks/value/invisible_space.h"

#include "varnix_text/utf8.h"
#include "varnix_observed/load_model.h"

namespace Varnix::Inspection {
namespace {

const char* nameOf(std::uint32_t code) noexcept {
    switch (code) {
        case 0x00A0: return "no-break space";
        case 0x00AD: return "soft hyphen";
        case 0x2007: return "figure space";
        case 0x2009: return "thin space";
        case 0x200A: return "hair space";
        case 0x200B: return "zero-width space";
        case 0x200C: return "zero-width non-joiner";
        case 0x200D: return "zero-width joiner";
        case 0x202F: return "narrow no-break space";
        case 0x2060: return "word joiner";
        case 0xFEFF: return "zero-width no-break space";
        case 0x3000: return "ideographic space";
        default: break;
    }
    // Reached only by codes without a name of their own above: U+2003 gets this general name,
    // U+2009 stays "thin space".
    if (code >= 0x2000 && code <= 0x200A) return "typographic space";
    return nullptr;
}

}  // namespace

InvisibleSpace invisibleSpaceAt(std::string_view text, std::size_t at) noexcept {
    // The bounds test guards text[at]; no listed code lies below 0x80, so ASCII needs no decoding.
    if (at >= text.size() || static_cast<unsigned char>(text[at]) < 0x80) return {};
    const Text::Utf8Character character = Text::utf8CharacterAt(text, at);
    if (character.length == 0) return {};
    const char* name = nameOf(character.code);
    if (!name) return {};
    return {character.length, character.code, name};
}

bool isInvisibleSpaceRun(std::string_view text) noexcept {
    // Stays false for empty text and for plain white space, which are therefore no run.
    bool any = false;
    for (std::size_t at = 0; at < text.size();) {
        if (isCSpace(text[at])) {
            ++at;
            continue;
        }
        const InvisibleSpace space = invisibleSpaceAt(text, at);
        if (space.length == 0) return false;
        any = true;
        at += space.length;
    }
    return any;
}

InvisibleSpace firstInvisibleSpace(std::string_view text) noexcept {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const InvisibleSpace space = invisibleSpaceAt(text, at);
        if (space.length) return space;
    }
    return {};
}

}  // namespace Varnix::Inspection
