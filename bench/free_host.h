// A host whose services cost nothing: createLogger and createDictionary hand out
// shared static objects whose reference counts, items and logger accept every
// call and keep nothing. Linked into benchmark binaries in place of the stand-in
// Kestrin library, so that a measured load is the library's own work only.
#pragma once

#include <cstdint>

namespace VarnixBench {

// Calls of createDictionary while counting is on: lets a benchmark prove which host
// a load went through. Off while measuring: a counter that every thread writes would
// cost the thread runs, and a thread_local one is a function call (emulated TLS) in
// a mingw g++ build.
void countFreeHostDictionaries(bool on) noexcept;
int64_t freeHostDictionariesCreated() noexcept;

}  // namespace VarnixBench
