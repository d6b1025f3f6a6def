/*
 * Replaces the global new and delete operators and supplies pugixml's hooks, so that blocks from
 * both pass through counted when allocated and uncounted when freed. These keep two atomic totals
 * shared by all threads. For a measurement, reset the peak, read the bytes in use, do the work,
 * then subtract that reading from the peak.
 */
#include "heap_meter.h"

#include <malloc.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <pugixml.hpp>

namespace VarnixBench {
namespace {

std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};

// The size a block really takes, as the allocator reports it, so frees need no header.
void* counted(void* block) noexcept {
    if (!block) return nullptr;
    // fetch_add returns the total before the addition, so the size is added again: 1000 in use and
    // a block of 24 give 1024.
    const std::size_t now = inUse.fetch_add(malloc_usable_size(block)) + malloc_usable_size(block);
    std::size_t high = peak.load();
    // A failed exchange reloads high. If now is 900 and another thread has just raised the peak to
    // 950, the loop ends and 950 stays.
    while (now > high && !peak.compare_exchange_weak(high, now)) {
    }
    return block;
}

void uncounted(void* block) noexcept {
    if (!block) return;
    // The size must be read before free, while the block is still valid.
    inUse.fetch_sub(malloc_usable_size(block));
    std::free(block);
}

void* allocate(std::size_t size) {
    // malloc(0) may return null, which would look like exhausted memory here.
    void* block = counted(std::malloc(size ? size : 1));
    if (!block) throw std::bad_alloc();
    return block;
}

void* pugixmlAllocate(std::size_t size) {
    return counted(std::malloc(size));
}

}  // namespace

// A block allocated before this call would be subtracted on release without having been added, and
// the unsigned total could wrap.
void meterPugixml() noexcept {
    pugi::set_memory_management_functions(pugixmlAllocate, uncounted);
}

void resetHeapPeak() noexcept {
    peak.store(inUse.load());
}

std::size_t heapBytesInUse() noexcept {
    return inUse.load();
}

std::size_t heapPeakBytes() noexcept {
    return peak.load();
}

long residentPeakKilobytes() noexcept {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace VarnixBench

void* operator new(std::size_t size) {
    return VarnixBench::allocate(size);
}

void* operator new[](std::size_t size) {
    return VarnixBench::allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return VarnixBench::counted(std::malloc(size ? size : 1));
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return VarnixBench::counted(std::malloc(size ? size : 1));
}

void operator delete(void* block) noexcept {
    VarnixBench::uncounted(block);
}

void operator delete[](void* block) noexcept {
    VarnixBench::uncounted(block);
}

// The size passed in is ignored: uncounted asks the allocator again, so it subtracts what was
// added.
void operator delete(void* block, std::size_t) noexcept {
    VarnixBench::uncounted(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    VarnixBench::uncounted(block);
}
