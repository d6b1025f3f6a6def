// What the checks of one load are handed: the text the parser read, where its
// nodes stand in it, how a message names a node, and where findings go.
#pragma once

#include <string>

#include "checks/node_description.h"
#include "placement/source_map.h"
#include "registry/finding_list.h"

namespace Varnix::Inspection {

struct CheckContext {
    const std::string& text;
    SourceMap& map;  // finds attributes by scanning start tags, each once
    const NodeDescription& describe;
    FindingList& findings;
};

}  // namespace Varnix::Inspection
