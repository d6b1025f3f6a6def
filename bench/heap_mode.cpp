#include "heap_mode.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>

#include <limits>
#endif

namespace VarnixBench {

#if defined(__GLIBC__)
bool heapCanKeepFreedMemory() noexcept {
    return true;
}

void keepFreedHeapMemory() noexcept {
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // The arena of a thread other than the first is a chain of heaps of at most
    // 64 MiB, and a heap whose memory is all free goes back to the system whatever
    // the trim threshold; a top pad of a whole heap keeps every one of them.
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
}
#else
bool heapCanKeepFreedMemory() noexcept {
    return false;
}

void keepFreedHeapMemory() noexcept {}
#endif

}  // namespace VarnixBench
