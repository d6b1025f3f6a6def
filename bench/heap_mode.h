// How the C heap treats freed memory during a run: as the system gives it by
// default, or keeping it (glibc only), so repeated loads reuse mapped pages.
#pragma once

namespace VarnixBench {

// False where the C heap has no such setting (Windows' heap keeps its own rules).
bool heapCanKeepFreedMemory() noexcept;

// glibc: never trim the heap's top, keep the heaps of every thread's arena, and serve
// blocks up to 32 MiB from the heap.
void keepFreedHeapMemory() noexcept;

}  // namespace VarnixBench
