// Counts the stand-in's objects that are alive, so tests can see leaks.
#pragma once

#include <atomic>
#include <cstdint>

namespace KestrinStandin {

std::atomic<int32_t>& liveObjects() noexcept;

// Base of every stand-in object: counted from construction to destruction.
class LiveObject {
public:
    LiveObject() noexcept { liveObjects().fetch_add(1); }
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;
    ~LiveObject() { liveObjects().fetch_sub(1); }
};

}  // namespace KestrinStandin
