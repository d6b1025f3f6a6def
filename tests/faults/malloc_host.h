// A minimal stand-in for the host's Kestrin services whose objects live in
// malloc'ed storage, so that allocation failures injected into operator new hit
// only the library. It counts live objects, the records its logger receives and
// the values set on its items; it stores none of them.
#pragma once

#include <cstdint>

namespace MallocHost {

int32_t liveObjects();
int32_t recordsWritten();
int32_t valuesSet();  // setValue calls on its items
void setLogLevel(int32_t level);

}  // namespace MallocHost
