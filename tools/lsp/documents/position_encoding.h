// How the client counts the characters of a line: in UTF-8 bytes, UTF-16 code
// units (the protocol's default) or code points. Texts are UTF-8; a column in
// the client's count is turned into a byte offset and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Varnix::LanguageServer {

enum class PositionEncoding { utf8, utf16, utf32 };

std::string_view encodingName(PositionEncoding encoding);

// UTF-8 when the client offers it (no conversion at all), else UTF-16, which
// every client must understand.
PositionEncoding negotiatePositionEncoding(const nlohmann::json& clientCapabilities);

// The length of `bytes` in the client's units.
std::uint32_t columnsIn(std::string_view bytes, PositionEncoding encoding);

// How many bytes of `line` the first `columns` units cover. A count past the end
// of the line gives the whole line; one that falls inside a character gives the
// start of that character.
std::size_t bytesForColumns(std::string_view line, std::uint32_t columns, PositionEncoding encoding);

}  // namespace Varnix::LanguageServer
