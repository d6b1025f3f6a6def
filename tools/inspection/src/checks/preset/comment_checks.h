// Comments written as the library's parser takes them but XML forbids: two
// hyphens inside one, or one hyphen right before its end. A comment is checked
// with the part of the text it stands in, whose unit's findings its finding
// joins: a preset's (inside the preset, or after it up to the next one) or the
// header's (before the first preset and after the list's end tag).
#pragma once

#include <pugixml.hpp>

#include "checks/check_context.h"

namespace Varnix::Inspection {

// The comments of the document outside the presets' parts: every one but those
// from the first child of `presets` that is not a comment on (the list's
// children and what stands between them are the presets').
void checkHeaderComments(const pugi::xml_node& document, const pugi::xml_node& presets, const PartContext& part);
// The comments in `preset` and after it up to the next preset, its part's end.
void checkPresetComments(const pugi::xml_node& preset, const PartContext& part);

}  // namespace Varnix::Inspection
