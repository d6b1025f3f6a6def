// Codec and container-format names, mapped to the identifiers the host knows.
#pragma once

#include <cstdint>
#include <string_view>

#include "name_tables.h"

namespace Varnix {

// The first table entry that occurs as a substring of `text` lowered (A-Z only),
// searched to the text's zero byte without measuring it first. No match: writes a
// warning record naming the lowered text, and returns 0.
CodecId parseCodec(const char* text);
MediaFormatId parseMediaFormat(const char* text);

// The entry each of them picks for `text`, without writing a record; null for none.
const NameEntry<CodecId>* codecEntryFor(std::string_view text);
const NameEntry<MediaFormatId>* mediaFormatEntryFor(std::string_view text);

}  // namespace Varnix
