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
}
#else
bool heapCanKeepFreedMemory() noexcept {
    return false;
}

void keepFreedHeapMemory() noexcept {}
#endif

}  // namespace VarnixBench
