// A host whose services cost nothing: createLogger and createDictionary hand out
// shared static objects whose reference counts, items and logger accept every
// call and keep nothing. Linked into benchmark binaries in place of the stand-in
// Kestrin library, so that a measured load is the library's own work only.
#pragma once

#include <cstdint>

namespace VarnixBench {

// Calls of createDictionary made on this thread: lets a benchmark prove which
// host a load went through.
int64_t freeHostDictionariesCreatedOnThisThread() noexcept;

}  // namespace VarnixBench
