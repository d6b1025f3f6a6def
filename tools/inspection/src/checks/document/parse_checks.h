// The checks of the document as the parser read it: XML that is not
// well-formed, and memory running out while it was parsed.
#pragma once

#include <pugixml.hpp>

#include "registry/finding_list.h"
#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

// For a parse that failed: the finding, and `inspection.parseFailure` filled.
void checkParseFailure(const pugi::xml_parse_result& result, Inspection& inspection, FindingList& findings);

}  // namespace Varnix::Inspection
