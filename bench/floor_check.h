// The proof that the contract floor (contract_floor.h) measures what the library
// does for a host: both load the same file through a HostRecording, and the
// result, every host call in order with its bytes, the header record and every
// preset record must agree.
#pragma once

#include "contract_floor.h"
#include "varnix/varnix.h"

namespace VarnixBench {

// Throws std::runtime_error naming the first difference.
void requireFloorMatchesLibrary(const char* path, LoadPresetCollectionFn library, FloorIntegers integers);

}  // namespace VarnixBench
