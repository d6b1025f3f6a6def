// Bytes in another encoding than the one the file is read in: UTF-8 in a file
// declared ISO-8859-1, and Latin-1 or Windows-1252 bytes in one read as UTF-8.
#pragma once

#include <pugixml.hpp>
#include <string_view>

#include "registry/finding_list.h"

namespace Varnix::Inspection {

// `bytes`: the document as given; `text`: the UTF-8 text the parser read from
// them in `encoding`, which the findings' ranges point into.
void checkEncoding(std::string_view bytes, pugi::xml_encoding encoding, std::string_view text, FindingList& findings);

}  // namespace Varnix::Inspection
