// The UTF-8 text pugixml parses when a file is in another encoding, so that the
// parser's offsets can be turned into lines and columns.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

// `bytes` converted from `encoding` (UTF-16, UTF-32 or Latin-1, as pugixml detected
// it) to UTF-8, byte-order mark included, byte for byte as pugixml converts them,
// so that the parser's offsets point into this copy: a lone UTF-16 surrogate is
// dropped; UTF-32 units are written as they are, surrogates and values above
// U+10FFFF included (the reports clean them where they show them). UTF-8 as is.
std::string utf8Copy(std::string_view bytes, pugi::xml_encoding encoding);

// The encoding of Inspection::encoding that pugixml's detected one is.
TextEncoding textEncoding(pugi::xml_encoding encoding) noexcept;

// `code` appended in UTF-8 the way the parser writes it (values above U+10FFFF included).
void appendUtf8(std::string& out, uint32_t code);

}  // namespace Varnix::Inspection
