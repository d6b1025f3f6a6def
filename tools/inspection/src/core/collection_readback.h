// What the host reads back from a loaded collection: the header's record and
// each preset's record and dictionaries, through the host's readback.
#pragma once

#include "varnix/preset_collection.h"
#include "varnix_inspection/host_readback.h"
#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

void readBack(IPresetCollection& collection, const HostReadback& host, Inspection& inspection);

}  // namespace Varnix::Inspection
