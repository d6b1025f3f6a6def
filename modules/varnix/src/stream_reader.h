// readStreams: the Stream children of a preset element, into the preset's audio
// and video dictionaries and the stream bits of its record.
#pragma once

#include <pugixml.hpp>

#include "kestrin/dictionary.h"
#include "varnix/records.h"

namespace Varnix {

// Reads every direct child named "Stream", in document order. A number that
// cannot be read ends the reading with std::invalid_argument or std::out_of_range;
// the items written before it stay. Either dictionary may be null.
void readStreams(const pugi::xml_node& presetNode, PresetData& record, Kestrin::IDictionary* audioParams,
                 Kestrin::IDictionary* videoParams);

}  // namespace Varnix
