// Replaces the global operator new and delete (every form) and pugixml's
// allocation functions with counting ones that can be told to fail the n-th
// allocation from now. Outside an armed window nothing ever fails.
#pragma once

#include <cstdint>

namespace FailingAllocator {

enum class Failure {
    Once,        // only that one allocation fails
    FromThenOn,  // it and every later one in the armed window fail
};

// The allocation number `failAt` (1-based) from now fails: operator new throws
// std::bad_alloc, the nothrow forms and pugixml's allocator return null.
void arm(uint64_t failAt, Failure failure);
// Ends the armed window; true when the planned failure happened in it.
bool disarm();
// Blocks allocated through these functions and not yet freed.
int64_t liveBlocks();

}  // namespace FailingAllocator
