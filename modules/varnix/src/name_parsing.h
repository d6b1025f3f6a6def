// Codec and container-format names, mapped to the identifiers the host knows.
#pragma once

#include <cstdint>
#include <string_view>

#include "name_tables.h"

namespace Varnix {

// Lowers a copy of `text` (A-Z only) and returns the first table entry that occurs
// in it as a substring. No match: writes a warning record and returns 0.
CodecId parseCodec(std::string_view text);
MediaFormatId parseMediaFormat(std::string_view text);
// The same for a text that ends at its zero byte, searched without measuring it.
CodecId parseCodec(const char* text);
MediaFormatId parseMediaFormat(const char* text);

// The entry each of them picks for `text`, without writing a record; null for none.
const NameEntry<CodecId>* codecEntryFor(std::string_view text);
const NameEntry<MediaFormatId>* mediaFormatEntryFor(std::string_view text);

}  // namespace Varnix
