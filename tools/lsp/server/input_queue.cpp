#include "input_queue.h"

#include <algorithm>

namespace Varnix::LanguageServer {

void InputQueue::push(InputEvent event) {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        event.arrival = ++pushed;
        if (event.kind == InputEvent::Kind::document && event.document.kind == DocumentEvent::Kind::changed &&
            waitingAlready(event.document)) {
            return;
        }
        events.push_back(std::move(event));
    }
    arrivedEvent.notify_one();
}

bool InputQueue::waitingAlready(const DocumentEvent& change) const {
    for (auto queued = events.rbegin(); queued != events.rend(); ++queued) {
        if (queued->kind != InputEvent::Kind::document || queued->document.uri != change.uri) continue;
        return queued->document.kind == DocumentEvent::Kind::opened || queued->document.kind == DocumentEvent::Kind::changed;
    }
    return false;
}

std::uint64_t InputQueue::arrived() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return pushed;
}

namespace {

// The longest the server sleeps without looking at the queue itself. The 32-bit
// Windows build's condition variable (winpthreads), under Wine, was seen to miss
// a notification now and then, leaving a message unread until the next one came;
// looking again at least this often turns such a miss into a short delay.
constexpr auto kLookAgain = std::chrono::milliseconds(50);

}  // namespace

std::optional<InputEvent> InputQueue::waitUntil(std::optional<Clock::time_point> deadline) {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        if (!events.empty()) return popLocked();
        const Clock::time_point now = Clock::now();
        if (deadline && *deadline <= now) return std::nullopt;
        const Clock::time_point wake = deadline ? std::min(*deadline, now + kLookAgain) : now + kLookAgain;
        arrivedEvent.wait_until(lock, wake);
    }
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
