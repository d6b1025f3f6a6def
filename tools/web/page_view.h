// What the page shows beside the report: the encoding the parser read the bytes
// in, what the host gets for each value written (hover) and where each preset
// lies. Offsets are of the text the parser read, which the page gets as bytes.
#pragma once

#include <string>

#include "varnix_inspection/inspection.h"

namespace Varnix::Web {

// One JSON document: {"encoding", "values": [[begin, end, preset, text]...],
// "outline": [[begin, end, index, name]...]}.
std::string pageView(const Varnix::Inspection::Inspection& inspection);

}  // namespace Varnix::Web
