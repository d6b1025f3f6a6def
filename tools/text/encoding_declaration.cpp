/*
 * Finds the encoding value by searching for fixed pieces of text, not by parsing, and returns
 * nothing once a piece is absent or lies past the closing mark.
 */
#include "varnix_text/encoding_declaration.h"

namespace Varnix::Text {

std::optional<EncodingDeclaration> encodingDeclaration(std::string_view text) {
    const std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (text.compare(start, 5, "<?xml") != 0) return std::nullopt;
    const std::size_t close = text.find("?>", start);
    const std::size_t name = text.find("encoding", start);
    if (close == std::string_view::npos || name == std::string_view::npos || name > close) return std::nullopt;
    const std::size_t quote = text.find_first_of("\"'", name);
    if (quote == std::string_view::npos || quote > close) return std::nullopt;
    const std::size_t end = text.find(text[quote], quote + 1);
    if (end == std::string_view::npos || end > close) return std::nullopt;
    // Offsets count from the start of text, byte-order mark included; name points into the
    // caller's bytes and is valid only while they are.
    return EncodingDeclaration{quote + 1, end, text.substr(quote + 1, end - quote - 1)};
}

}  // namespace Varnix::Text
