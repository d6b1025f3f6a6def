#include "input_queue.h"

namespace Varnix::LanguageServer {

void InputQueue::push(InputEvent event) {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        events.push_back(std::move(event));
    }
    arrived.notify_one();
}

std::optional<InputEvent> InputQueue::waitUntil(std::optional<Clock::time_point> deadline) {
    std::unique_lock<std::mutex> lock(mutex);
    const auto ready = [this] { return !events.empty(); };
    if (deadline) {
        if (!arrived.wait_until(lock, *deadline, ready)) return std::nullopt;
    } else {
        arrived.wait(lock, ready);
    }
    return popLocked();
}

std::optional<InputEvent> InputQueue::tryPop() {
    const std::lock_guard<std::mutex> lock(mutex);
    return popLocked();
}

std::optional<InputEvent> InputQueue::popLocked() {
    if (events.empty()) return std::nullopt;
    InputEvent event = std::move(events.front());
    events.pop_front();
    return event;
}

}  // namespace Varnix::LanguageServer
