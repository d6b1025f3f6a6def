// Result codes returned by the exports and by the objects' operations.
// Callers test a result for 0 only; every other value means failure.
#pragma once

#include <cstdint>

namespace Varnix {

enum Result : int32_t {
    OK = 0,
    FAILED = 1,            // the document cannot be loaded, or memory ran out (also createPreset)
    INVALID_ARGUMENT = 2,  // a required out-pointer is null
    OUT_OF_RANGE = 3,      // an index lies past the end of a list
    NOT_IMPLEMENTED = 8,   // the operation is not available
};

}  // namespace Varnix
