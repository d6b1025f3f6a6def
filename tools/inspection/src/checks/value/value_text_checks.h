// Checks of how a value is written in the XML, beside how the library reads it:
// entity references it leaves as written, and a comment or processing
// instruction that cuts an element's text.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "registry/finding_list.h"
#include "placement/source_map.h"
#include "varnix_observed/load_observer.h"

namespace Varnix::Inspection {

// `source`: where the value's text stands in `document`; `declared`: the
// entities the document's DTD declares.
void checkEntityReferences(const ValueRead& value, TextRange source, std::string_view document,
                           const std::unordered_set<std::string>& declared, FindingList& findings);

// An attribute value written with a '<', which the parser takes but XML forbids.
void checkLessThan(const ValueRead& value, TextRange source, std::string_view document, FindingList& findings);

// An element value whose text a comment or processing instruction splits.
void checkSplitValue(const ValueRead& value, const SourceMap& map, std::string_view document, FindingList& findings);

// The comment or processing instruction whose '<' is at `begin`, to its end.
TextRange markupExtent(std::string_view document, std::size_t begin);

}  // namespace Varnix::Inspection
