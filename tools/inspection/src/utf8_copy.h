// The UTF-8 text pugixml parses when a file is in another encoding, so that the
// parser's offsets can be turned into lines and columns.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace Varnix::Inspection {

// `bytes` converted from `encoding` (UTF-16, UTF-32 or Latin-1, as pugixml detected
// it) to UTF-8, byte-order mark included, byte for byte as pugixml converts them,
// so that the parser's offsets point into this copy: a lone UTF-16 surrogate is
// dropped; UTF-32 units are written as they are, surrogates and values above
// U+10FFFF included (the reports clean them where they show them). UTF-8 as is.
std::string utf8Copy(std::string_view bytes, pugi::xml_encoding encoding);

}  // namespace Varnix::Inspection
