// What an author most likely meant by a value the library reads differently,
// offered only where it is clear: a wrong suggestion is worse than none. Each is
// certain (the reading is not in doubt) or a suggestion (a nearest name, a
// rounded shape, a list that might be one number).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "varnix_inspection/inspection.h"
#include "varnix_observed/load_model.h"

namespace Varnix::Inspection {

struct MeantValue {
    std::string text;
    Certainty certainty = Certainty::certain;
    bool operator==(const MeantValue& other) const { return text == other.text && certainty == other.certainty; }
};

// A FrameRate or DAR written without ':': "29.97" -> "30000:1001", "25" ->
// "25:1", "16/9" and "16x9" -> "16:9", "12.5" -> "25:2".
std::optional<MeantValue> pairSuggestion(std::string_view key, std::string_view text);

// A stream number written with a unit, in hexadecimal or with thousands
// separators: "128k" -> "128000", "1.5M" -> "1500000", "44.1kHz" -> "44100",
// "0x3" -> "3", "6,000,000", "6 000 000" and "6.000.000" -> "6000000" (a ','
// or '.' before exactly three digits groups thousands; "1.000" alone is no sure
// reading, and gets nothing).
std::optional<MeantValue> integerSuggestion(std::string_view text);

// An item of an integer list written with ',' or ';' between numbers:
// "96000, 48000, 44100" -> "96000|48000|44100"; otherwise integerSuggestion.
// "44,100" is one number; "1280,720", where a ',' stands before three digits
// as in a number, is a list only as a suggestion.
std::optional<MeantValue> listSuggestion(std::string_view text);

// A codec or format name that matches no entry: the entry it names ("h.264",
// "x264" -> "h264", "mkv" -> "matroska"), certain; a near miss ("h246"), a
// suggestion; none for a well-known name the table lacks ("vp9", "m4v").
std::optional<MeantValue> nameSuggestion(NameTable table, std::string_view text);

}  // namespace Varnix::Inspection
