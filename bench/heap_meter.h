// Counts the heap bytes in use and their high-water mark: every operator new and
// delete of the process, and pugixml's allocations (through its memory hooks).
// Only for the memory program, which measures one kind of work per process.
#pragma once

#include <cstddef>

namespace VarnixBench {

// Routes pugixml's allocations through the meter; call before any document exists.
void meterPugixml() noexcept;

// Sets the high-water mark to the bytes in use now.
void resetHeapPeak() noexcept;
std::size_t heapBytesInUse() noexcept;
std::size_t heapPeakBytes() noexcept;

// The process's resident high-water mark, in kilobytes.
long residentPeakKilobytes() noexcept;

}  // namespace VarnixBench
