#include "quoted_text.h"

#include <cstdio>
#include <string>

namespace Varnix::Inspect {
namespace {

// Length of the well-formed UTF-8 sequence at `at`, or 0 when it is malformed.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t next = 1; next < length; ++next) {
        if ((static_cast<unsigned char>(text[at + next]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

}  // namespace

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || (byte >= 0x80 && sequenceLength(text, at) == 0)) {
            // Control characters and bytes that are no valid UTF-8 (a cut character) show as \xNN.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
            out += escape;
        } else if (byte >= 0x80) {
            const std::size_t length = sequenceLength(text, at);
            out.append(text.substr(at, length));
            at += length - 1;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string quotedExcerpt(std::string_view text) {
    constexpr std::size_t kWhole = 120, kHead = 48, kTail = 24;
    if (text.size() <= kWhole) return quoted(text);
    std::size_t headEnd = kHead;
    while (headEnd > 0 && (static_cast<unsigned char>(text[headEnd]) & 0xC0) == 0x80) --headEnd;
    std::size_t tailStart = text.size() - kTail;
    while (tailStart < text.size() && (static_cast<unsigned char>(text[tailStart]) & 0xC0) == 0x80) ++tailStart;
    return quoted(text.substr(0, headEnd)) + " ... " + quoted(text.substr(tailStart)) + " (" +
           std::to_string(text.size()) + " bytes)";
}

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++at;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

}  // namespace Varnix::Inspect
