/*
 * Sends the operator new and delete forms below and pugixml's allocations through one pair,
 * allocate and release. One countdown therefore picks the failing allocation and one counter
 * tracks the outstanding blocks, whichever route a request takes. A test calls arm, runs the code
 * under test, then calls disarm to learn whether the failure was reached. The state is atomic and
 * is touched by every allocation, so nothing in this file may itself allocate while deciding.
 */
#include "failing_allocator.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <pugixml.hpp>

namespace FailingAllocator {
namespace {

std::atomic<bool> armed{false};
std::atomic<bool> persistent{false};
std::atomic<bool> hit{false};
std::atomic<uint64_t> countdown{0};
std::atomic<int64_t> live{0};

// With arm(3, Once) the countdown goes 3, 2, 1: the third call sees 1 and is refused, and clearing
// armed lets the fourth through. With FromThenOn armed stays true, so hit refuses every later
// call.
bool refuseThisOne() noexcept {
    if (!armed.load()) return false;
    if (hit.load()) return true;  // only reached when the failure persists
    // fetch_sub returns the value before the subtraction, so just one caller sees 1 even when
    // threads allocate together.
    if (countdown.fetch_sub(1) != 1) return false;
    armed = persistent.load();
    hit = true;
    return true;
}

void* allocate(std::size_t size) noexcept {
    if (refuseThisOne()) return nullptr;
    // malloc(0) may return null, which callers would take for a failed allocation.
    void* block = std::malloc(size ? size : 1);
    if (block) ++live;
    return block;
}

void release(void* block) noexcept {
    if (!block) return;
    --live;
    std::free(block);
}

// Over-aligned blocks keep the address malloc gave just before the aligned one.
void* allocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    const std::size_t align = static_cast<std::size_t>(alignment);
    // The extra bytes cover the worst-case shift plus the slot for the saved address. With 8-byte
    // pointers, alignment 32 and raw at 0x1010, start is 0x1018, the result is 0x1020 and raw is
    // stored at 0x1018.
    void* raw = allocate(size + align + sizeof(void*));
    if (!raw) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw) + sizeof(void*);
    const uintptr_t aligned = (start + align - 1) & ~(uintptr_t{align} - 1);
    reinterpret_cast<void**>(aligned)[-1] = raw;
    return reinterpret_cast<void*>(aligned);
}

void releaseAligned(void* block) noexcept {
    if (block) release(static_cast<void**>(block)[-1]);
}

void* allocateOrThrow(std::size_t size) {
    void* block = allocate(size);
    if (!block) throw std::bad_alloc();
    return block;
}

void* allocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    void* block = allocateAligned(size, alignment);
    if (!block) throw std::bad_alloc();
    return block;
}

// pugixml allocates with malloc unless told otherwise; its memory joins the count.
const bool pugixmlUsesThisAllocator = [] {
    pugi::set_memory_management_functions(allocate, release);
    return true;
}();

}  // namespace

void arm(uint64_t failAt, Failure failure) {
    hit = false;
    persistent = failure == Failure::FromThenOn;
    countdown = failAt;
    // Set last, so that no allocation counts down before the other fields are ready; a failAt of 0
    // leaves the window closed.
    armed = failAt > 0;
}

bool disarm() {
    armed = false;
    // The exchange also clears the flag, so a second disarm without a new arm returns false.
    return hit.exchange(false);
}

int64_t liveBlocks() {
    return live;
}

}  // namespace FailingAllocator

using FailingAllocator::allocateAligned;
using FailingAllocator::allocateAlignedOrThrow;
using FailingAllocator::allocateOrThrow;
using FailingAllocator::release;
using FailingAllocator::releaseAligned;

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return FailingAllocator::allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return FailingAllocator::allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAligned(size, alignment);
}

void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
// The aligned forms need releaseAligned, because the address they receive is not the one malloc
// returned.
void operator delete(void* block, std::align_val_t) noexcept { releaseAligned(block); }
void operator delete[](void* block, std::align_val_t) noexcept { releaseAligned(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { releaseAligned(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { releaseAligned(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { releaseAligned(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { releaseAligned(block); }
