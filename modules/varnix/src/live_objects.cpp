/*
 * Constructors and destructors on any thread adjust one shared atomic, which count() reads.
 */
#include "live_objects.h"

#include <atomic>

namespace Varnix {

#if defined(_WIN32)

namespace {

std::atomic<long> alive{0};

}  // namespace

LiveObject::LiveObject() noexcept {
    // Relaxed order is enough, since the number publishes no other data between threads.
    alive.fetch_add(1, std::memory_order_relaxed);
}

LiveObject::~LiveObject() {
    alive.fetch_sub(1, std::memory_order_relaxed);
}

long LiveObject::count() noexcept {
    return alive.load(std::memory_order_relaxed);
}

#else

long LiveObject::count() noexcept {
    return 0;
}

#endif

}  // namespace Varnix
