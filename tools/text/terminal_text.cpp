/*
 * Escapes text for display in a single pass. The public functions differ in the Layout they choose
 * and in whether they shorten; all end in appendEscaped, which handles ASCII by itself and decodes
 * everything else as UTF-8. Shortening cuts the raw bytes before escaping, so the limits count
 * input bytes and the shown text can be longer.
 */
#include "varnix_text/terminal_text.h"

#include "varnix_text/hex_digits.h"
#include "varnix_text/utf8.h"

namespace Varnix::Text {
namespace {

// Head and tail together stay below kLongValueBytes, so they cannot overlap: at 121 bytes the head
// ends by 48 and the tail starts at 97 or later.
constexpr std::size_t kHeadBytes = 48;
constexpr std::size_t kTailBytes = 24;

enum class Layout { line, oneLine, quoted };

void appendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    out += prefix;
    out += hexDigits(value, digits);
}

// Spaces and marks that cannot be told from a space, or from nothing: in a quoted
// value they are shown by their code, so an author sees why " 44100" does not start with a number.
bool isInvisible(std::uint32_t code) {
    return code == 0xA0 || code == 0xAD || (code >= 0x2000 && code <= 0x200F) || code == 0x2028 || code == 0x2029 ||
           code == 0x202F || (code >= 0x205F && code <= 0x2064) || code == 0x3000 || code == 0xFEFF;
}

// The escape of an ASCII character, or nullptr when it is shown as it is.
const char* asciiEscape(char c, Layout layout) {
    if (c == '\t') return layout == Layout::line ? nullptr : "\\t";
    if (c == '\n') return layout == Layout::line ? nullptr : "\\n";
    if (layout != Layout::quoted) return nullptr;
    if (c == '\r') return "\\r";
    if (c == '"') return "\\\"";
    if (c == '\\') return "\\\\";
    return nullptr;
}

// Named escapes come first and the remaining control characters take the hexadecimal form: a
// carriage return is `\r` in a quoted value but `\x0d` in the other layouts. Tab and line feed get
// past the first test only in Layout::line, which keeps them.
void appendAscii(std::string& out, char c, Layout layout) {
    const auto byte = static_cast<unsigned char>(c);
    if (const char* escape = asciiEscape(c, layout)) {
        out += escape;
    } else if ((byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F) {
        appendHex(out, "\\x", byte, 2);
    } else {
        out += c;
    }
}

void appendEscaped(std::string& out, std::string_view text, Layout layout) {
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            appendAscii(out, text[at++], layout);
            continue;
        }
        const Utf8Character character = utf8CharacterAt(text, at);
        if (character.length == 0) {
            // The end is fixed before `at` moves. For E2 82 followed by "x" the ill-formed length
            // is 2, giving `\xe2\x82`, and the "x" is then read as ordinary text.
            const std::size_t end = at + illFormedLength(text, at);
            for (; at < end; ++at) appendHex(out, "\\x", static_cast<unsigned char>(text[at]), 2);
        } else {
            if (isTerminalControl(character.code) || (layout == Layout::quoted && isInvisible(character.code))) {
                // Four digits are enough: the highest code either test accepts is U+FEFF. A higher
                // one would lose its leading digits in hexDigits.
                appendHex(out, "\\u", character.code, 4);
            } else {
                out.append(text.substr(at, character.length));
            }
            at += character.length;
        }
    }
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first and last bytes of a long text, not cutting a character; the whole
// text (and an empty tail) when it is short.
struct Ends {
    // Views into the caller's text, valid only as long as it is.
    std::string_view head, tail;
    bool cut = false;
};

Ends endsOf(std::string_view text) {
    if (text.size() <= kLongValueBytes) return {text, {}, false};
    std::size_t headEnd = kHeadBytes;
    // Steps back to the start of a character the cut would split: with a two-byte character at
    // bytes 47 and 48, the head ends at 47 and leaves it out whole. A UTF-8 character has at most
    // three continuation bytes, so the bound also limits the shift in ill-formed text.
    for (int step = 0; step < 3 && isContinuationByte(text[headEnd]); ++step) --headEnd;
    std::size_t tailStart = text.size() - kTailBytes;
    // The tail moves forward instead, dropping the rest of a split character.
    for (int step = 0; step < 3 && isContinuationByte(text[tailStart]); ++step) ++tailStart;
    return {text.substr(0, headEnd), text.substr(tailStart), true};
}

std::string shortened(std::string_view text, Layout layout, const char* quote) {
    const Ends ends = endsOf(text);
    std::string out = quote;
    appendEscaped(out, ends.head, layout);
    out += quote;
    if (!ends.cut) return out;
    out += " ... ";
    out += quote;
    appendEscaped(out, ends.tail, layout);
    out += quote;
    // The length is that of the whole unescaped text, not of the parts shown.
    return out + " (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

bool isTerminalControl(std::uint32_t code) {
    return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

std::string terminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text, Layout::line);
    return out;
}

std::string oneLineText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text, Layout::oneLine);
    return out;
}

std::string quotedValue(std::string_view text) { return shortened(text, Layout::quoted, "\""); }

std::string shortenedLine(std::string_view text) { return shortened(text, Layout::oneLine, ""); }

}  // namespace Varnix::Text
