// writeItem: stores one value in a host dictionary the only way the library does:
// addItem, getInfo, type check, setValue, release of the item.
#pragma once

#include <cstdint>

#include "varnix/kestrin/dictionary.h"

namespace Varnix {

// A null dictionary (its createDictionary failed) takes nothing. The value is
// written only when addItem succeeds and getInfo reports the requested type;
// the item is released on every path. What a dictionary operation throws passes
// on to the load, which ends with FAILED (a host allocating in addItem throws
// exactly when memory is short, as the library's own allocations do).
void writeItem(Kestrin::IDictionary* dictionary, const char* key, Kestrin::ItemType type, const void* bytes,
               uint32_t length);

}  // namespace Varnix
