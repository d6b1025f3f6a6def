// The bytes an editor writes to disk for a buffer: its text in the encoding its
// XML declaration names. The host loads those bytes, so what the host gets for a
// value is what the library makes of them, not of the buffer's Unicode text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Varnix::LanguageServer {

// The file's bytes when the declaration names ISO-8859-1, windows-1252 or
// UTF-16 (with its byte-order mark, as editors write it); nothing when the file
// is the UTF-8 text itself. A character the encoding cannot hold is written "?".
std::optional<std::string> savedFileBytes(std::string_view utf8Text);

}  // namespace Varnix::LanguageServer
