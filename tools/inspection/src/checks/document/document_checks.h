// Every check of the document's bytes as a whole. A check of part of the
// document (the incremental inspector's) makes them again on the whole text.
#pragma once

#include <pugixml.hpp>
#include <string_view>

#include "registry/finding_list.h"

namespace Varnix::Inspection {

// `bytes`: the document as given; `text`: the UTF-8 text the parser read from
// them in `encoding`, which the findings' ranges point into.
void checkDocumentBytes(std::string_view bytes, pugi::xml_encoding encoding, std::string_view text,
                        FindingList& findings);

}  // namespace Varnix::Inspection
