// Comments written as the library's parser takes them but XML forbids: two
// hyphens inside one, or one hyphen right before its end. Each finding lies in
// its comment, so it belongs to the part of the text the comment is in (a
// check of the preset scope, for the incremental inspection).
#pragma once

#include <pugixml.hpp>
#include <string_view>

#include "placement/source_map.h"
#include "registry/finding_list.h"

namespace Varnix::Inspection {

void checkComments(const pugi::xml_document& document, const SourceMap& map, std::string_view text, FindingList& findings);

}  // namespace Varnix::Inspection
