// What the checks of one unit of the document are handed: the bytes of that
// unit's part of the text alone (a preset's for the checks of a preset and of
// its values, the text around the presets for the header's), where its nodes
// stand in them, how a message names a node, and where findings go. Nothing
// here reaches the bytes of another part, so what a check of a preset finds
// depends on that preset's bytes (and the header's facts it is told) and no
// others: what the incremental inspection keeps of an unchanged preset is what a
// whole check finds there. The checks of the document's bytes as a whole are
// handed the whole text instead (checks/document/).
#pragma once

#include "checks/node_description.h"
#include "placement/source_map.h"
#include "placement/text_part.h"
#include "registry/finding_list.h"

namespace Varnix::Inspection {

struct PartContext {
    const TextPart& text;
    SourceMap& map;  // places inside `text` alone; finds attributes by scanning start tags, each once
    const NodeDescription& describe;
    FindingList& findings;
};

}  // namespace Varnix::Inspection
