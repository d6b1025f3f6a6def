// What an author most likely meant by a value the library reads differently,
// offered only where it is clear: a wrong suggestion is worse than none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "varnix_observed/load_model.h"

namespace Varnix::Inspection {

// A FrameRate or DAR written without ':': "29.97" -> "30000:1001", "25" ->
// "25:1", "16/9" and "16x9" -> "16:9", "12.5" -> "25:2".
std::optional<std::string> pairSuggestion(std::string_view key, std::string_view text);

// A stream number written with a unit, in hexadecimal or with thousands
// separators: "128k" -> "128000", "1.5M" -> "1500000", "44.1kHz" -> "44100",
// "0x3" -> "3", "6,000,000" -> "6000000".
std::optional<std::string> integerSuggestion(std::string_view text);

// An item of an integer list written with ',' or ';' between numbers:
// "96000, 48000, 44100" -> "96000|48000|44100"; otherwise integerSuggestion.
std::optional<std::string> listSuggestion(std::string_view text);

// A codec or format name that matches no entry: the entry it names ("h.264",
// "x264" -> "h264", "mkv" -> "matroska").
std::optional<std::string> nameSuggestion(NameTable table, std::string_view text);

}  // namespace Varnix::Inspection
