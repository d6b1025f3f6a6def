// Comments written as the library's parser takes them but XML forbids: two
// hyphens inside one, or one hyphen right before its end. A comment is checked
// with the part of the text it stands in, whose unit's findings its finding
// joins: a preset's (inside the preset, or after it up to the next one) or the
// header's (before the first preset and after the list's end tag).
#pragma once

#include <pugixml.hpp>

#include "checks/check_context.h"

namespace Varnix::Inspection {

// Every comment in `root` (itself included) and below it, in document order,
// but none from the first child of `presets` that is not a comment on: from
// there on, the list's children and what stands between them are the presets'.
void checkComments(const pugi::xml_node& root, const PartContext& part, const pugi::xml_node& presets = {});
// The comments that follow `preset` up to the next preset, its part's end.
void checkCommentsAfter(const pugi::xml_node& preset, const PartContext& part);

}  // namespace Varnix::Inspection
