// readStreams: the Stream children of a preset element, into the preset's audio
// and video dictionaries and the stream bits of its record.
#pragma once

#include <pugixml.hpp>

#include "varnix/kestrin/dictionary.h"
#include "load_walk.h"
#include "varnix/records.h"

namespace Varnix {

// Reads every direct child named "Stream", in document order. A number that
// cannot be read ends the reading with std::invalid_argument or std::out_of_range;
// the items written before it stay. Either dictionary may be null.
template <class Walk>
void readStreams(const pugi::xml_node& presetNode, PresetData& record, Kestrin::IDictionary* audioParams,
                 Kestrin::IDictionary* videoParams, Walk& walk);

inline void readStreams(const pugi::xml_node& presetNode, PresetData& record, Kestrin::IDictionary* audioParams,
                        Kestrin::IDictionary* videoParams) {
    UnobservedWalk walk;
    readStreams(presetNode, record, audioParams, videoParams, walk);
}

extern template void readStreams<UnobservedWalk>(const pugi::xml_node&, PresetData&, Kestrin::IDictionary*,
                                                 Kestrin::IDictionary*, UnobservedWalk&);

}  // namespace Varnix
