/*
 * Instantiates the stream walk for loads without an observer, for other sources to link.
 */
#include "stream_reader.h"

#include "stream_walk.h"

namespace Varnix {

template void readStreams<UnobservedWalk>(const pugi::xml_node&, PresetData&, Kestrin::IDictionary*,
                                          Kestrin::IDictionary*, UnobservedWalk&);

}  // namespace Varnix
