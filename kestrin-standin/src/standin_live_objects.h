// Counts the stand-in's objects that are alive, so tests can see leaks.
#pragma once

#include <atomic>
#include <cstdint>

namespace KestrinStandin {

// Constant-initialized, so counting needs no guard for first use. Only the count
// itself is shared, so the updates need no ordering against other memory.
inline std::atomic<int32_t> liveObjectCount{0};

// Base of every stand-in object: counted from construction to destruction.
class LiveObject {
public:
    LiveObject() noexcept { liveObjectCount.fetch_add(1, std::memory_order_relaxed); }
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;
    ~LiveObject() { liveObjectCount.fetch_sub(1, std::memory_order_relaxed); }
};

}  // namespace KestrinStandin
