// Checks of how a value is written in the XML, beside how the library reads it:
// entity references it leaves as written, and a comment or processing
// instruction that cuts an element's text.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "checks/check_context.h"
#include "varnix_observed/load_observer.h"

namespace Varnix::Inspection {

// `source`: where the value's text stands in the part of the text it is read
// in (its preset's, or the header's); `declared`: the entities the document's
// DTD declares.
void checkEntityReferences(const ValueRead& value, TextRange source, const PartContext& part,
                           const std::unordered_set<std::string>& declared);

// An attribute value written with a '<', which the parser takes but XML forbids.
void checkLessThan(const ValueRead& value, TextRange source, const PartContext& part);

// An element value whose text a comment or processing instruction splits.
void checkSplitValue(const ValueRead& value, const PartContext& part);

// The comment or processing instruction whose '<' is at `begin`, to its end (or
// the end of the part's stretch when it is not closed there).
TextRange markupExtent(const TextPart& text, std::size_t begin);

}  // namespace Varnix::Inspection
